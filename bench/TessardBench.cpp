#include "AutoGainTable.h"
#include "BenchSupport.h"
#include "SaturationEngine.h"

namespace
{
/** The one-time measurement that the first prepare of the module runs. */
void tessardAutoGainTableBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto table = tessard::buildAutoGainTable();
        benchmark::DoNotOptimize (table);
    }
    state.SetLabel ("once per module");
}

/** The engine per stereo frame at 48 kHz at its default settings; range(0) is the oversampling
    index, range(1) the mode. */
void tessardEngine (benchmark::State& state)
{
    constexpr int blockSize = 512;
    tessard::ParameterSnapshot settings;
    settings.oversampling = (int) state.range (0);
    settings.mode = (int) state.range (1);

    tessard::SaturationEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    corvane::bench::runBlocks (state, engine, settings, blockSize);
}
} // namespace

BENCHMARK (tessardAutoGainTableBuild)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (tessardEngine)->ArgNames ({ "os", "mode" })->ArgsProduct ({ { 0, 1, 2 }, { 0, 1, 2 } });
