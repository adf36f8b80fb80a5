#pragma once

#include "dsp/TempoRule.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Note divisions as the tempo-synchronised plug-ins offer them. */
namespace orl
{
/** The twelve note divisions, in "division" parameter order: "1/1" .. "1/16 T". Built at
    module load and never changed afterwards, so any thread may read it. */
extern const juce::StringArray tempoDivisionChoices;
} // namespace orl

namespace orl::params::formatted
{
/** A choice parameter {id, version 1} with default attributes and JUCE's own index/name texts. */
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex);
} // namespace orl::params::formatted
