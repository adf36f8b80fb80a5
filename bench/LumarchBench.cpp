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
} // namespace

BENCHMARK (lumarchDelay)->Arg (32)->Arg (512);
