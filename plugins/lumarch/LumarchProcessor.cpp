/*
 * Feeds the parameters and the host tempo to the engine, and publishes the delay and tempo in use
 * through atomics. Each block reads the tempo, sets the engine's parameters, processes, and only
 * then publishes. The editor and the tail estimate read those published values instead of the
 * engine.
 */
#include "LumarchProcessor.h"

#include "LumarchEditor.h"
#include "LumarchParameters.h"
#include "LumarchPresets.h"

#include <cmath>

namespace lumarch
{
LumarchProcessor::LumarchProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    orl::presets::Hooks hooks;
    hooks.categoryOrder = presetCategoryOrder();
    initialisePresets ("Lumarch", factoryPresets(), std::move (hooks), juce::File {});
}

LumarchProcessor::~LumarchProcessor() = default;

// Serves the audio block and also the editor's visualiser, so it must leave the processor's state
// alone.
ParameterSnapshot LumarchProcessor::snapshotParameters (double bpm) const noexcept
{
    ParameterSnapshot s;
    s.mode = mode.index();
    s.timeMs = time.load();
    s.sync = sync.isOn();
    s.division = division.index();
    s.bpm = bpm;
    s.feedback = feedback.fraction();
    s.tone = tone.fraction();
    s.age = age.fraction();
    s.wander = wander.fraction();
    s.width = width.fraction();
    s.mix = mix.fraction();
    s.outputGain = output.gain();
    s.pingPong = pingpong.isOn();
    s.bypass = bypass.isOn();
    return s;
}

void LumarchProcessor::prepareToPlay (double sampleRate, int)
{
    // Settings go in before prepare, so the engine is prepared for the current time. The tempo is
    // the last block's, or 0 before the first.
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
    // The play head, its position and the tempo may each be missing; 0 then stands for no tempo.
    // JUCE allows this query only during a block.
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                return *bpm;
    return 0.0;
}

void LumarchProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
    const auto bpm = readHostTempo();
    engine.setParameters (snapshotParameters (bpm));
    engine.process (buffer);

    hostBpm.exchange (bpm);
    effectiveDelayMs.exchange (engine.getEffectiveDelayMs());
}

double LumarchProcessor::getTailLengthSeconds() const
{
    auto fb = feedback.fraction();
    double repeats = 1.0;
    // A negative or NaN fraction fails this test and keeps the single repeat.
    if (fb >= 0.0f)
    {
        fb = juce::jmin (fb, 0.95f);
        if (fb > 0.001f)
            repeats = -3.0 / std::log10 ((double) fb); // echoes until the level is 60 dB down
    }
    // The extra 1 adds one more delay time. At 450 ms and 0.4 feedback there are 7.54 repeats,
    // giving 0.45 * 8.54 = 3.84 s; at 2000 ms and 0.95 the result would be about 271 s, so the
    // limit of 60 applies.
    return juce::jmin ((double) effectiveDelayMs.load() * (repeats + 1.0) * 0.001, 60.0);
}

juce::AudioProcessorEditor* LumarchProcessor::createEditor()
{
    return new LumarchEditor (*this);
}
} // namespace lumarch
