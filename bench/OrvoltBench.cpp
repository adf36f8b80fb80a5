#include "BenchSupport.h"
#include "EngineSettings.h"

namespace
{
void run (benchmark::State& state, bool crossfading)
{
    const auto blockSize = (int) state.range (0);
    orvolt::ReverbEngine engine;
    auto settings = corvane::bench::orvoltSettings();
    engine.setParameters (settings);
    engine.prepare (48000.0);
    auto source = corvane::bench::noiseBuffer (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);

    // Toggling the voicing every 0.2 s keeps both tanks running: each change starts one tank
    // while the other still rings, or forces the ringing one out and restarts it.
    const auto blocksPerToggle = std::max (1, 9600 / blockSize);
    long long block = 0, twoTankBlocks = 0;
    for (auto _ : state)
    {
        if (crossfading && block % blocksPerToggle == 0)
            settings.mode = settings.mode == 2 ? 1 : 2;
        buffer.makeCopyOf (source, true);
        engine.setParameters (settings);
        engine.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        twoTankBlocks += engine.getTank (0).state != orvolt::TankState::idle
            && engine.getTank (1).state != orvolt::TankState::idle;
        ++block;
    }
    state.counters["s/frame"] = corvane::bench::perFrame (blockSize);
    state.counters["twoTanks"] = benchmark::Counter ((double) twoTankBlocks / (double) std::max (1LL, block));
}

void orvoltOneTank (benchmark::State& state) { run (state, false); }
void orvoltTwoTanks (benchmark::State& state) { run (state, true); }
} // namespace

BENCHMARK (orvoltOneTank)->Arg (32)->Arg (512);
BENCHMARK (orvoltTwoTanks)->Arg (32)->Arg (512);
