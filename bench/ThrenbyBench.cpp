#include "BenchSupport.h"
#include "EngineSettings.h"

namespace
{
// Args: mode (0 Breath .. 3 Stutter), block size. Synced to 1/8 at 120 BPM with the transport
// playing, width 150 % so the side filter runs.
void threnbyRhythm (benchmark::State& state)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto settings = corvane::bench::threnbySettings (mode);

    threnby::RhythmEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    auto source = corvane::bench::noiseBuffer (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto transport = corvane::bench::threnbyTransport();

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        engine.setParameters (settings);
        engine.process (buffer, transport);
        transport.ppqPosition += blockSize / 48000.0 * 2.0;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["s/frame"] = corvane::bench::perFrame (blockSize);
}
} // namespace

BENCHMARK (threnbyRhythm)->ArgsProduct ({ { 0, 1, 2, 3 }, { 32, 512 } });
