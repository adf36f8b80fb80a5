#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessard
{
/** "Warm", "Grit", "Broken". */
extern const juce::StringArray modeChoices;
/** "1x", "2x", "4x". */
extern const juce::StringArray oversamplingChoices;

/** mode, drive, texture, tone, body, dynamics, mix, output, oversampling, autogain, bypass,
    in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace tessard
