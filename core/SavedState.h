#pragma once

#include "presets/StateValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orl
{
/** The XML inside a state blob written by copyXmlToBinary (marker, length, UTF-8 text), read
    as getXmlFromBinary reads it but parsed with the suite's bounded reader: a crafted blob
    (a processing instruction followed by text, elements nested thousands deep) would
    otherwise stall or overflow the dependency's parser on the host's thread. Null when the
    blob is too short, lacks the marker, has a length of 0 or less or holds no element. */
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

/** Read as the preset engine reads the integers it keeps in the state. */
using presets::stateInt;

/** Replaces every parameter value in a state tree that would not install as a finite
    float ("nan", "inf", "1e999", text without digits) with the parameter's default, so a
    damaged state cannot put a non-finite value into a parameter. */
void replaceUnreadableParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor);
} // namespace orl
