/*
 * Times the chorus engine per stereo frame at 48 kHz through runBlocks, with its parameters handed
 * over before prepare as well.
 */
#include "BenchSupport.h"
#include "ChorusEngine.h"

namespace
{
void wendalChorus (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    wendal::ChorusEngine engine;
    wendal::ParameterSnapshot settings { 0.8f, 0.6f, 0.5f, 1.0f, false };
    engine.setParameters (settings);
    engine.prepare (48000.0, 2);
    corvane::bench::runBlocks (state, engine, settings, blockSize);
}
} // namespace

BENCHMARK (wendalChorus)->Arg (32)->Arg (512);
