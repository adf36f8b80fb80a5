#pragma once

#include "support/NoiseBuffer.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace corvane::bench
{
/** A stereo buffer of reproducible white noise at -6 dBFS. */
inline juce::AudioBuffer<float> noiseBuffer (int numSamples, juce::int64 seed = 1234)
{
    return corvane::test::noiseBuffer (2, numSamples, seed, 0.5f);
}

/** The counter that reports seconds per stereo frame (printed in ns with --benchmark_counters_tabular). */
inline benchmark::Counter perFrame (int framesPerIteration)
{
    return benchmark::Counter ((double) framesPerIteration,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
/** Times one engine on the same block of noise over and over: the parameters handed over once a
    block, as the processors do, and `process` called with the buffer. */
template <typename Engine, typename Settings>
void runBlocks (benchmark::State& state, Engine& engine, const Settings& settings, int blockSize)
{
    auto source = noiseBuffer (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        engine.setParameters (settings);
        engine.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["s/frame"] = perFrame (blockSize);
}
} // namespace corvane::bench
