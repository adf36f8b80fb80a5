/*
 * Links the host's callbacks to the engine: the parameters are read into one ParameterSnapshot,
 * which is handed over before the engine is prepared and again ahead of each block, so a parameter
 * change is heard from the next block on.
 */
#include "WendalProcessor.h"

#include "WendalEditor.h"
#include "WendalParameters.h"
#include "WendalPresets.h"

namespace wendal
{
WendalProcessor::WendalProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    initialisePresets ("Wendal", factoryPresets(), presetHooks(), juce::File());
}

WendalProcessor::~WendalProcessor() = default;

ParameterSnapshot WendalProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.rateHz = rate.load();
    // Depth and mix are stored as fractions of one: a depth of 35 % becomes 0.35.
    s.depth = depth.fraction();
    s.mix = mix.fraction();
    s.gain = output.gain();
    s.bypass = bypass.isOn();
    return s;
}

void WendalProcessor::prepareToPlay (double sampleRate, int)
{
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate, getTotalNumOutputChannels());
}

void WendalProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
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
