#include "LumarchProcessor.h"

#include "LumarchEditor.h"
#include "LumarchParameters.h"
#include "LumarchPresets.h"

#include <cmath>

namespace lumarch
{
namespace
{
/** A raw choice value to its index: nearest, ties to even (hosts may send unsnapped values). */
int choiceIndex (float raw, int maxIndex) noexcept
{
    const auto rounded = std::nearbyint (raw);
    if (! (rounded >= 0.0f)) // also NaN
        return 0;
    return rounded >= (float) maxIndex ? maxIndex : (int) rounded;
}
} // namespace

LumarchProcessor::LumarchProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    mode = apvts.getRawParameterValue ("mode");
    time = apvts.getRawParameterValue ("time");
    sync = apvts.getRawParameterValue ("sync");
    division = apvts.getRawParameterValue ("division");
    feedback = apvts.getRawParameterValue ("feedback");
    tone = apvts.getRawParameterValue ("tone");
    age = apvts.getRawParameterValue ("age");
    wander = apvts.getRawParameterValue ("wander");
    width = apvts.getRawParameterValue ("width");
    mix = apvts.getRawParameterValue ("mix");
    output = apvts.getRawParameterValue ("output");
    pingpong = apvts.getRawParameterValue ("pingpong");
    bypass = apvts.getRawParameterValue ("bypass");

    orl::presets::Hooks hooks;
    hooks.categoryOrder = presetCategoryOrder();
    initialisePresets ("Lumarch", factoryPresets(), std::move (hooks), juce::File {});
}

LumarchProcessor::~LumarchProcessor() = default;

ParameterSnapshot LumarchProcessor::snapshotParameters (double bpm) const noexcept
{
    ParameterSnapshot s;
    s.mode = choiceIndex (mode->load(), 2);
    s.timeMs = time->load();
    s.sync = sync->load() >= 0.5f;
    s.division = choiceIndex (division->load(), 11);
    s.bpm = bpm;
    s.feedback = feedback->load() * 0.01f;
    s.tone = tone->load() * 0.01f;
    s.age = age->load() * 0.01f;
    s.wander = wander->load() * 0.01f;
    s.width = width->load() * 0.01f;
    s.mix = mix->load() * 0.01f;
    const auto db = output->load();
    s.outputGain = db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
    s.pingPong = pingpong->load() >= 0.5f;
    s.bypass = bypass->load() >= 0.5f;
    return s;
}

void LumarchProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters (hostBpm.load()));
    engine.prepare (sampleRate);
    // Hosts ask for the tail when they activate the plug-in, before any block: report the
    // time that the engine is prepared for, not the constructor's placeholder.
    effectiveDelayMs.exchange (engine.getEffectiveDelayMs());
}

void LumarchProcessor::releaseResources()
{
    engine.reset();
}

void LumarchProcessor::reset()
{
    engine.reset();
}

double LumarchProcessor::readHostTempo() const
{
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                return *bpm;
    return 0.0;
}

void LumarchProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    fixUpChannels (buffer);

    const auto bpm = readHostTempo();
    engine.setParameters (snapshotParameters (bpm));
    engine.process (buffer);

    hostBpm.exchange (bpm);
    effectiveDelayMs.exchange (engine.getEffectiveDelayMs());
}

double LumarchProcessor::getTailLengthSeconds() const
{
    auto fb = feedback->load() * 0.01f;
    double repeats = 1.0;
    if (fb >= 0.0f)
    {
        fb = juce::jmin (fb, 0.95f);
        if (fb > 0.001f)
            repeats = -3.0 / std::log10 ((double) fb); // echoes until the level is 60 dB down
    }
    return juce::jmin ((double) effectiveDelayMs.load() * (repeats + 1.0) * 0.001, 60.0);
}

juce::AudioProcessorEditor* LumarchProcessor::createEditor()
{
    return new LumarchEditor (*this);
}
} // namespace lumarch
