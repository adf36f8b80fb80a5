#include "BenchSupport.h"
#include "EngineSettings.h"

namespace
{
// Drift mode with wander and ageing on, ping-pong and widening: every path of the engine runs.
void lumarchDelay (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    const auto settings = corvane::bench::lumarchSettings();

    lumarch::DelayEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    corvane::bench::runBlocks (state, engine, settings, blockSize);
}

// A 2 ms comb in Fade: every read reaches samples pushed in its own sub-block, so the engine runs
// the lines step by step.
void lumarchShortDelay (benchmark::State& state)
{
    lumarch::ParameterSnapshot settings;
    settings.timeMs = 2.0f;
    settings.feedback = 0.85f;
    settings.age = 0.5f;

    lumarch::DelayEngine engine;
    engine.setParameters (settings);
    engine.prepare (48000.0);
    corvane::bench::runBlocks (state, engine, settings, (int) state.range (0));
}
} // namespace

BENCHMARK (lumarchDelay)->Arg (32)->Arg (512);
BENCHMARK (lumarchShortDelay)->Arg (512);
