#include "TessardProcessor.h"

#include "TessardFactoryPresets.h"
#include "TessardParameters.h"

#include <cmath>

namespace tessard
{
namespace
{
/** Nearest integer with halves to the even neighbour (the default rounding mode). */
int nearestIndex (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    return (int) std::nearbyint (juce::jlimit (-1.0e6f, 1.0e6f, value));
}
} // namespace

TessardProcessor::TessardProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    mode = apvts.getRawParameterValue ("mode");
    drive = apvts.getRawParameterValue ("drive");
    texture = apvts.getRawParameterValue ("texture");
    tone = apvts.getRawParameterValue ("tone");
    body = apvts.getRawParameterValue ("body");
    dynamics = apvts.getRawParameterValue ("dynamics");
    mix = apvts.getRawParameterValue ("mix");
    output = apvts.getRawParameterValue ("output");
    oversampling = apvts.getRawParameterValue ("oversampling");
    autoGain = apvts.getRawParameterValue ("autogain");
    bypass = apvts.getRawParameterValue ("bypass");

    initialisePresets ("Tessard", factoryPresets(), makeHooks(), juce::File {});

    startTimer (100);
}

TessardProcessor::~TessardProcessor()
{
    stopTimer();
}

ParameterSnapshot TessardProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.mode = juce::jlimit (0, 2, nearestIndex (mode->load()));
    s.drive = drive->load() * 0.01f;
    s.texture = texture->load() * 0.01f;
    s.tone = tone->load() * 0.01f;
    s.body = body->load() * 0.01f;
    s.dynamics = dynamics->load() * 0.01f;
    s.mix = mix->load() * 0.01f;
    const auto dB = output->load();
    s.outputGain = dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f; // NaN gives 0 too
    s.autoGain = autoGain->load() >= 0.5f;
    s.oversampling = juce::jlimit (0, 2, nearestIndex (oversampling->load()));
    s.bypass = bypass->load() >= 0.5f;
    return s;
}

void TessardProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate);
    prepared = true;
    updateLatency();
}

void TessardProcessor::updateLatency()
{
    // Not clamped: an index outside 0..2 reports no latency.
    setLatencySamples (engine.latencyFor (nearestIndex (oversampling->load())));
}

void TessardProcessor::timerCallback()
{
    if (prepared)
        updateLatency();
}

void TessardProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    fixUpChannels (buffer);

    engine.setParameters (snapshotParameters());
    engine.process (buffer);
}

void TessardProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* TessardProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
} // namespace tessard
