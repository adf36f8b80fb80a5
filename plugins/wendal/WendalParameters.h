#pragma once

#include "WendalParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace wendal
{
/** The rate row: skewed about its centre, labelled "Hz". */
std::unique_ptr<juce::AudioParameterFloat> rateParameter (const orl::ParameterRow& row);
/** A percent row in steps of 0.1, labelled "%". */
std::unique_ptr<juce::AudioParameterFloat> percentParameter (const orl::ParameterRow& row);
/** The output row in dB, in steps of 0.1, labelled "dB". */
std::unique_ptr<juce::AudioParameterFloat> outputParameter (const orl::ParameterRow& row);

/** rate, depth, mix, output, bypass, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace wendal
