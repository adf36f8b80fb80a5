#include "WendalProcessor.h"

#include "WendalEditor.h"
#include "WendalParameters.h"
#include "WendalPresets.h"

namespace wendal
{
WendalProcessor::WendalProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    rate = apvts.getRawParameterValue ("rate");
    depth = apvts.getRawParameterValue ("depth");
    mix = apvts.getRawParameterValue ("mix");
    output = apvts.getRawParameterValue ("output");
    bypass = apvts.getRawParameterValue ("bypass");

    initialisePresets ("Wendal", factoryPresets(), presetHooks(), juce::File());
}

WendalProcessor::~WendalProcessor() = default;

ParameterSnapshot WendalProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.rateHz = rate->load();
    s.depth = depth->load() * 0.01f;
    s.mix = mix->load() * 0.01f;
    s.gain = juce::Decibels::decibelsToGain (output->load());
    s.bypass = bypass->load() >= 0.5f;
    return s;
}

void WendalProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate, getTotalNumOutputChannels());
}

void WendalProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    fixUpChannels (buffer);

    engine.setParameters (snapshotParameters());
    engine.process (buffer);
}

void WendalProcessor::reset()
{
    engine.reset();
}

juce::AudioProcessorEditor* WendalProcessor::createEditor()
{
    return new WendalEditor (*this);
}
} // namespace wendal
