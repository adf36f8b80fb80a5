#include "ThrenbyProcessor.h"

#include "ThrenbyEditor.h"
#include "ThrenbyParameters.h"
#include "ThrenbyPresets.h"

#include <cmath>

namespace threnby
{
namespace
{
/** A raw choice value to its index, nearest with halves to even as roundToInt, within
    0..maxIndex. Hosts may send values between the steps; NaN gives 0. */
int choiceIndex (float raw, int maxIndex) noexcept
{
    if (! (raw >= 0.0f))
        return 0;
    if (raw >= (float) maxIndex)
        return maxIndex;
    return juce::roundToInt (raw);
}
} // namespace

ThrenbyProcessor::ThrenbyProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    mode = apvts.getRawParameterValue ("mode");
    rate = apvts.getRawParameterValue ("rate");
    sync = apvts.getRawParameterValue ("sync");
    division = apvts.getRawParameterValue ("division");
    depth = apvts.getRawParameterValue ("depth");
    shape = apvts.getRawParameterValue ("shape");
    swing = apvts.getRawParameterValue ("swing");
    phase = apvts.getRawParameterValue ("phase");
    width = apvts.getRawParameterValue ("width");
    mix = apvts.getRawParameterValue ("mix");
    output = apvts.getRawParameterValue ("output");
    bypass = apvts.getRawParameterValue ("bypass");

    orl::presets::Hooks hooks;
    hooks.categoryOrder = presetCategoryOrder();
    initialisePresets ("Threnby", factoryPresets(), std::move (hooks), juce::File {});
}

ThrenbyProcessor::~ThrenbyProcessor() = default;

ParameterSnapshot ThrenbyProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.mode = choiceIndex (mode->load(), 3);
    s.rateHz = rate->load();
    // Switch values are not snapped to 0 or 1 on their way in, so they are compared.
    s.sync = sync->load() >= 0.5f;
    s.division = choiceIndex (division->load(), 11);
    s.depth = depth->load() * 0.01f;
    s.shape = shape->load() * 0.01f;
    s.swing = swing->load() * 0.01f;
    s.phaseDeg = phase->load();
    s.width = width->load() * 0.01f;
    s.mix = mix->load() * 0.01f;
    const auto db = output->load();
    s.outputGain = db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
    s.bypass = bypass->load() >= 0.5f;
    return s;
}

TransportInfo ThrenbyProcessor::readTransport() const
{
    TransportInfo transport;
    if (auto* playHead = getPlayHead())
    {
        if (const auto position = playHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                transport.bpm = *bpm;
            if (const auto ppq = position->getPpqPosition())
            {
                transport.hasPpq = true;
                transport.ppqPosition = *ppq;
            }
            transport.isPlaying = position->getIsPlaying();
        }
    }
    return transport;
}

void ThrenbyProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate);
}

void ThrenbyProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    fixUpChannels (buffer);

    const auto transport = readTransport();
    engine.setParameters (snapshotParameters());
    engine.process (buffer, transport);
    hostBpm.exchange (transport.bpm);
}

void ThrenbyProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* ThrenbyProcessor::createEditor()
{
    return new ThrenbyEditor (*this);
}
} // namespace threnby
