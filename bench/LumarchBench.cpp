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
