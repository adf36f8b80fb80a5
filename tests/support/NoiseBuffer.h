#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace corvane::test
{
/** Fills every channel, one after the other, with reproducible white noise in [-level, level). */
inline void fillNoise (juce::AudioBuffer<float>& buffer, juce::int64 seed, float level = 0.5f)
{
    juce::Random random (seed);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            buffer.setSample (c, n, (random.nextFloat() * 2.0f - 1.0f) * level);
}

/** A new buffer of reproducible white noise, as fillNoise lays it out. */
inline juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, juce::int64 seed, float level)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    fillNoise (buffer, seed, level);
    return buffer;
}
} // namespace corvane::test
