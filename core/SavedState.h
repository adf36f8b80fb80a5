#pragma once

#include "presets/PresetFile.h"
#include "presets/StateValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orl
{
/** The XML inside a state blob written by copyXmlToBinary (marker, length, UTF-8 text), read
    as getXmlFromBinary reads it but parsed with the suite's bounded reader: a crafted blob
    (a processing instruction followed by text, elements nested thousands deep) would
    otherwise stall or overflow the dependency's parser on the host's thread. Null when the
    blob is too short, lacks the marker, has a length of 0 or less, holds more than
    maxStateXmlBytes of text or holds no element. */
/** Largest XML text a state blob may hold: the same as a preset file, which a state never
    comes near (a few kilobytes of parameter values and preset fields). */
constexpr juce::int64 maxStateXmlBytes = presets::maxPresetFileBytes;

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes);

/** Read as the preset engine reads the integers it keeps in the state. */
using presets::stateInt;

/** Makes every parameter's "PARAM" entry in a state tree hold the value the parameter will
    have once the tree is installed, so that what a restored instance saves is what it plays
    (of two entries for one parameter the last decides, as installing them in turn does). A value
    that would not install as a finite float ("nan", "inf", "1e999", text without digits,
    damaged text) becomes the parameter's default; any other is snapped and limited to the
    parameter's range as installing it does; a parameter without an entry, which keeps its
    value on install, gets one with that value. */
void settleParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor);

/** Makes each parameter bind to its own "PARAM" element when the tree is installed. The
    dependency binds a parameter to the last child of the root that carries its ID, whatever
    the child's type, so a "PresetBaseline" or a foreign element with id="depth" would stand
    in for Depth's element (and take its later changes with it when it is replaced). Every
    child that is not a "PARAM" element but has an "id" moves in front of the parameters'
    elements; nothing is removed. Call it after settleParameterValues, which gives every
    parameter an element. */
void keepParametersOnTheirElements (juce::ValueTree& state);
} // namespace orl
