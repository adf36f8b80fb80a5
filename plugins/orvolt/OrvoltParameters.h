#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvolt
{
/** mode, size, decay, darkness, predelay, diffusion, width, mix, output, bypass, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace orvolt
