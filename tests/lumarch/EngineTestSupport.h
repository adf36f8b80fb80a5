#pragma once

#include "DelayEngine.h"

#include <cmath>
#include <vector>

namespace lumarch::test
{
constexpr double pi = 3.14159265358979323846;

/** The one-pole coefficient of a fixed cut-off, worked out from the filter's definition. */
inline double poleCoefficient (double hz, double sampleRate)
{
    return 1.0 - std::exp (-2.0 * pi * std::min (hz, 0.45 * sampleRate) / sampleRate);
}

/** Settings that leave the echoes unaltered: Clear mode, no feedback, wet only, no widening. */
inline ParameterSnapshot plainSettings()
{
    ParameterSnapshot s;
    s.mode = 0;
    s.feedback = 0.0f;
    s.tone = 1.0f;
    s.age = 0.0f;
    s.wander = 0.0f;
    s.width = 1.0f;
    s.mix = 1.0f;
    s.outputGain = 1.0f;
    return s;
}

inline void prepareWith (DelayEngine& engine, const ParameterSnapshot& s, double sampleRate)
{
    engine.setParameters (s);
    engine.prepare (sampleRate);
}

/** Runs the buffer through the engine in host-sized blocks, handing it the settings each block. */
inline void processInBlocks (DelayEngine& engine, juce::AudioBuffer<float>& buffer, int blockSize,
                             const ParameterSnapshot& s)
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        engine.setParameters (s);
        engine.process (block);
    }
}

inline juce::AudioBuffer<float> impulses (int numChannels, int numSamples, std::vector<int> positions,
                                          float level = 1.0f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    buffer.clear();
    for (auto p : positions)
        for (int c = 0; c < numChannels; ++c)
            buffer.setSample (c, p, level);
    return buffer;
}
} // namespace lumarch::test
