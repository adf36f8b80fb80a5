#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace threnby
{
/** "1.00 Hz" below 10 Hz, "12.5 Hz" from 10 Hz up. */
juce::String rateToText (float hertz);

/** "90°": the value rounded to an integer, halves to even. */
juce::String phaseToText (float degrees);

/** mode, rate, sync, division, depth, shape, swing, phase, width, mix, output, bypass, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace threnby
