#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvane::test
{
/** Sets a parameter to a value in its own units, as the host would. */
inline void setParameter (juce::AudioProcessorValueTreeState& state, const char* id, float value)
{
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace corvane::test
