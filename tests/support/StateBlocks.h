#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace corvane::test
{
/** The processor's state as the host would store it. */
inline juce::MemoryBlock saveState (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** Hands a stored state back to the processor, as the host would. */
inline void restoreState (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

/** Every ranged parameter's normalised value, by parameter ID. */
inline std::map<juce::String, float> normalisedValues (juce::AudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();
    return values;
}
} // namespace corvane::test
