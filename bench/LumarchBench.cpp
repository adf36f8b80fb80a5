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
} // namespace

BENCHMARK (lumarchDelay)->Arg (32)->Arg (512);
