#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace wendal
{
std::unique_ptr<juce::AudioParameterFloat> rateParameter (const juce::String& name, float minHz, float maxHz,
                                                          float centreHz, float defaultHz);
std::unique_ptr<juce::AudioParameterFloat> percentParameter (const char* id, const juce::String& name,
                                                             float defaultPercent);
std::unique_ptr<juce::AudioParameterFloat> outputParameter (const juce::String& name, float minDb, float maxDb,
                                                            float defaultDb);

/** rate, depth, mix, output, bypass, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace wendal
