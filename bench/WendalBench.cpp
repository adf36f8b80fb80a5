/*
 * Times the chorus engine on repeated stereo noise at 48 kHz, in blocks of 32 and 512 frames,
 * through the shared loop.
 */
#include "BenchSupport.h"
#include "EngineSettings.h"

namespace
{
void wendalChorus (benchmark::State& state)
{
    const auto blockSize = (int) state.range (0);
    wendal::ChorusEngine engine;
    const auto settings = corvane::bench::wendalSettings();
    engine.setParameters (settings);
    engine.prepare (48000.0, 2);
    corvane::bench::runBlocks (state, engine, settings, blockSize);
}
} // namespace

BENCHMARK (wendalChorus)->Arg (32)->Arg (512);
