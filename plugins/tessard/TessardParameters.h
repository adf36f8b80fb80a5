#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessard
{
/** mode, drive, texture, tone, body, dynamics, mix, output, oversampling, autogain, bypass,
    in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace tessard
