#include "OrvoltProcessor.h"

#include "OrvoltEditor.h"
#include "OrvoltParameters.h"
#include "OrvoltPresets.h"

#include <cmath>

namespace orvolt
{
OrvoltProcessor::OrvoltProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    mode = apvts.getRawParameterValue ("mode");
    size = apvts.getRawParameterValue ("size");
    decay = apvts.getRawParameterValue ("decay");
    darkness = apvts.getRawParameterValue ("darkness");
    predelay = apvts.getRawParameterValue ("predelay");
    diffusion = apvts.getRawParameterValue ("diffusion");
    width = apvts.getRawParameterValue ("width");
    mix = apvts.getRawParameterValue ("mix");
    output = apvts.getRawParameterValue ("output");
    bypass = apvts.getRawParameterValue ("bypass");

    auto presets = factoryPresets();
    initialisePresets ("Orvolt", std::move (presets), presetHooks(), juce::File {});
}

OrvoltProcessor::~OrvoltProcessor() = default;

ParameterSnapshot OrvoltProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.mode = juce::jlimit (0, 2, juce::roundToInt (mode->load()));
    s.size = size->load() * 0.01f;
    s.decay = decay->load();
    s.darkness = darkness->load() * 0.01f;
    s.predelay = predelay->load();
    s.diffusion = diffusion->load() * 0.01f;
    s.width = width->load() * 0.01f;
    s.mix = mix->load() * 0.01f;
    const auto db = output->load();
    s.outputGain = db <= -100.0f ? 0.0f : std::pow (10.0f, db * 0.05f);
    s.bypass = bypass->load() >= 0.5f;
    return s;
}

void OrvoltProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate);
}

void OrvoltProcessor::releaseResources()
{
    engine.reset();
}

void OrvoltProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    fixUpChannels (buffer);

    engine.setParameters (snapshotParameters());
    engine.process (buffer);
}

double OrvoltProcessor::getTailLengthSeconds() const
{
    // Pre-delay plus 1.25 decay times alone ends while a short "Void" is still building up,
    // so the onset is added: a host that trusts the tail must not cut audible reverb.
    return (double) predelay->load() * 0.001 + (double) decay->load() * 1.25 + onsetSeconds;
}

void OrvoltProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* OrvoltProcessor::createEditor()
{
    return new OrvoltEditor (*this);
}
} // namespace orvolt
