#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvolt
{
/** The voicings by mode index: "Room", "Hall", "Void". */
extern const juce::StringArray modeChoices;

/** mode, size, decay, darkness, predelay, diffusion, width, mix, output, bypass, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace orvolt
