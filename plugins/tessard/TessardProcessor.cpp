/*
 * Connects the host's parameters to the saturation engine. Each block takes a fresh snapshot,
 * hands it to the engine and processes the buffer in place. The timer refreshes the reported
 * latency outside the audio callback.
 */
#include "TessardProcessor.h"

#include "TessardEditor.h"
#include "TessardFactoryPresets.h"
#include "TessardParameters.h"

#include <cmath>

namespace tessard
{
TessardProcessor::TessardProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    initialisePresets ("Tessard", factoryPresets(), makeHooks(), juce::File {});

    startTimer (100);
}

TessardProcessor::~TessardProcessor()
{
    // Stopped here, before the members that timerCallback reads are destroyed; the Timer base
    // would stop only after them.
    stopTimer();
}

ParameterSnapshot TessardProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.mode = mode.index();
    s.drive = drive.fraction();
    s.texture = texture.fraction();
    s.tone = tone.fraction();
    s.body = body.fraction();
    s.dynamics = dynamics.fraction();
    s.mix = mix.fraction();
    s.outputGain = output.gain();
    s.autoGain = autoGain.isOn();
    s.oversampling = oversampling.index();
    s.bypass = bypass.isOn();
    return s;
}

void TessardProcessor::prepareToPlay (double sampleRate, int)
{
    // The settings go in first, so that the engine is prepared with the current ones.
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate);
    prepared = true;
    updateLatency();
}

void TessardProcessor::updateLatency()
{
    // Not clamped: an index outside the choices reports no latency.
    setLatencySamples (engine.latencyFor (oversampling.nearestWhole()));
}

void TessardProcessor::timerCallback()
{
    // prepared is set after engine.prepare, so ticks before the first prepareToPlay report
    // nothing.
    if (prepared)
        updateLatency();
}

void TessardProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
    engine.setParameters (snapshotParameters());
    engine.process (buffer);
}

void TessardProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* TessardProcessor::createEditor()
{
    return new TessardEditor (*this);
}
} // namespace tessard
