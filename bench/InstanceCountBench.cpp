// The cost per instance of one engine against sixteen processed in turn, each with its own
// buffers, as a session with many instances runs them: the difference is what the instances'
// memory costs once it no longer fits the caches. range(0) is the number of instances.

#include "BenchSupport.h"
#include "EngineSettings.h"
#include "SaturationEngine.h"

#include <memory>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

/** Times `count` engines from makeEngine, each fed its own copy of the noise block by process. */
template <typename MakeEngine, typename Process>
void runInstances (benchmark::State& state, MakeEngine&& makeEngine, Process&& process)
{
    const auto count = (int) state.range (0);
    using Engine = typename decltype (makeEngine())::element_type;
    std::vector<std::unique_ptr<Engine>> engines;
    std::vector<juce::AudioBuffer<float>> buffers;
    const auto source = corvane::bench::noiseBuffer (blockSize);
    for (int i = 0; i < count; ++i)
    {
        engines.push_back (makeEngine());
        buffers.emplace_back (2, blockSize);
    }

    for (auto _ : state)
        for (int i = 0; i < count; ++i)
        {
            buffers[(size_t) i].makeCopyOf (source, true);
            process (*engines[(size_t) i], buffers[(size_t) i]);
            benchmark::DoNotOptimize (buffers[(size_t) i].getReadPointer (0));
        }
    state.counters["s/frame"] = corvane::bench::perFrame (blockSize * count); // per instance
}

template <typename Engine, typename Settings>
std::unique_ptr<Engine> prepared (const Settings& settings)
{
    auto engine = std::make_unique<Engine>();
    engine->setParameters (settings);
    engine->prepare (sampleRate);
    return engine;
}

template <typename Settings>
auto processWith (const Settings& settings)
{
    return [settings] (auto& engine, juce::AudioBuffer<float>& buffer)
    {
        engine.setParameters (settings);
        engine.process (buffer);
    };
}

void tessardInstances (benchmark::State& state)
{
    tessard::ParameterSnapshot settings;
    settings.oversampling = 1;
    runInstances (state, [&]
                  { return prepared<tessard::SaturationEngine> (settings); }, processWith (settings));
}

/** range(1) is the voicing: the windows its lines read span more memory from Room to Void. */
void orvoltInstances (benchmark::State& state)
{
    auto settings = corvane::bench::orvoltSettings();
    settings.mode = (int) state.range (1);
    runInstances (state, [&]
                  { return prepared<orvolt::ReverbEngine> (settings); }, processWith (settings));
}

void lumarchInstances (benchmark::State& state)
{
    const auto settings = corvane::bench::lumarchSettings();
    runInstances (state, [&]
                  { return prepared<lumarch::DelayEngine> (settings); }, processWith (settings));
}

void threnbyInstances (benchmark::State& state)
{
    const auto settings = corvane::bench::threnbySettings (0);
    const auto transport = corvane::bench::threnbyTransport();
    runInstances (state, [&]
                  { return prepared<threnby::RhythmEngine> (settings); }, [settings, transport] (threnby::RhythmEngine& engine, juce::AudioBuffer<float>& buffer)
                  {
                      engine.setParameters (settings);
                      engine.process (buffer, transport); });
}

void wendalInstances (benchmark::State& state)
{
    const auto settings = corvane::bench::wendalSettings();
    runInstances (state, [&]
                  {
                      auto engine = std::make_unique<wendal::ChorusEngine>();
                      engine->setParameters (settings);
                      engine->prepare (sampleRate, 2);
                      return engine; }, processWith (settings));
}
} // namespace

BENCHMARK (tessardInstances)->Arg (1)->Arg (16);
BENCHMARK (orvoltInstances)->ArgNames ({ "instances", "voicing" })->ArgsProduct ({ { 1, 16 }, { 0, 1, 2 } });
BENCHMARK (lumarchInstances)->Arg (1)->Arg (16);
BENCHMARK (threnbyInstances)->Arg (1)->Arg (16);
BENCHMARK (wendalInstances)->Arg (1)->Arg (16);
