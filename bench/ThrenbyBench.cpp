/*
 * Times the rhythm engine per stereo frame for four modes at two block sizes, eight runs in all.
 * The engine takes a transport beside the buffer, so the loop is its own and moves the song
 * position on by hand.
 */
#include "BenchSupport.h"
#include "RhythmEngine.h"

namespace
{
// Args: mode (0 Breath .. 3 Stutter), block size. Synced to 1/8 at 120 BPM with the transport
// playing, width 150 % so the side filter runs.
void threnbyRhythm (benchmark::State& state)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    threnby::ParameterSnapshot settings;
    settings.mode = mode;
    settings.sync = true;
    settings.division = 3;
    settings.depth = 0.8f;
    settings.swing = 0.3f;
    settings.phaseDeg = 90.0f;
    settings.width = 1.5f;
    settings.mix = 0.9f;

    threnby::RhythmEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    auto source = corvane::bench::noiseBuffer (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    threnby::TransportInfo transport { 120.0, true, 0.0, true };

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        engine.setParameters (settings);
        engine.process (buffer, transport);
        // 120 BPM is 2 quarter notes a second, so 512 frames advance the position by 512 / 48000 *
        // 2 = 0.0213. Without this step every block would start at the same beat.
        transport.ppqPosition += blockSize / 48000.0 * 2.0;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["s/frame"] = corvane::bench::perFrame (blockSize);
}
} // namespace

BENCHMARK (threnbyRhythm)->ArgsProduct ({ { 0, 1, 2, 3 }, { 32, 512 } });
