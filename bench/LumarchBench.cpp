#include "BenchSupport.h"
#include "DelayEngine.h"

namespace
{
// Drift mode with wander and ageing on, ping-pong and widening: every path of the engine runs.
void lumarchDelay (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    lumarch::ParameterSnapshot settings;
    settings.mode = 2;
    settings.timeMs = 380.0f;
    settings.feedback = 0.6f;
    settings.age = 0.7f;
    settings.wander = 0.6f;
    settings.width = 1.6f;
    settings.mix = 0.4f;
    settings.pingPong = true;

    lumarch::DelayEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    auto source = corvane::bench::noiseBuffer (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        engine.setParameters (settings);
        engine.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["s/frame"] = corvane::bench::perFrame (blockSize);
}
} // namespace

BENCHMARK (lumarchDelay)->Arg (32)->Arg (512);
