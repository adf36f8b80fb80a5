#pragma once

#include "SaturationEngine.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace tessard::test
{
/** Reproducible stereo noise at about -6 dBFS. */
inline std::vector<std::vector<float>> noise (int numSamples, juce::int64 seed = 99)
{
    juce::Random random (seed);
    std::vector<std::vector<float>> out (2, std::vector<float> ((size_t) numSamples));
    for (auto& ch : out)
        for (auto& x : ch)
            x = (random.nextFloat() * 2.0f - 1.0f) * 0.5f;
    return out;
}

/** Runs the whole signal through the engine in chunks of chunkSize, in place. */
inline void runChunks (SaturationEngine& engine, std::vector<std::vector<float>>& signal, int chunkSize = 32)
{
    const auto total = (int) signal[0].size();
    for (int start = 0; start < total; start += chunkSize)
    {
        float* io[2] = { signal[0].data() + start, signal[1].data() + start };
        engine.processChunk (io, 2, std::min (chunkSize, total - start));
    }
}

/** An engine prepared with the given settings already in place, so every ramp sits at its target. */
inline void prepareSettled (SaturationEngine& engine, const ParameterSnapshot& settings, double rate = 48000.0)
{
    engine.setParameters (settings);
    engine.prepare (rate);
}
} // namespace tessard::test
