/*
 * Carries host state to the rhythm engine: each block reads the transport, then snapshots the
 * parameters, then lets the engine process the buffer in place. The block's tempo is then
 * published atomically for the editor.
 */
#include "ThrenbyProcessor.h"

#include "ThrenbyEditor.h"
#include "ThrenbyParameters.h"
#include "ThrenbyPresets.h"

#include <cmath>

namespace threnby
{
ThrenbyProcessor::ThrenbyProcessor()
    : orl::ProcessorBase (createParameterLayout())
{
    orl::presets::Hooks hooks;
    hooks.categoryOrder = presetCategoryOrder();
    initialisePresets ("Threnby", factoryPresets(), std::move (hooks), juce::File {});
}

ThrenbyProcessor::~ThrenbyProcessor() = default;

ParameterSnapshot ThrenbyProcessor::snapshotParameters() const noexcept
{
    // The fields are loaded one by one, so a change arriving midway shows up partly in this
    // snapshot and fully in the next. Depth of 50 % is handed over as 0.5.
    ParameterSnapshot s;
    s.mode = mode.index();
    s.rateHz = rate.load();
    s.sync = sync.isOn();
    s.division = division.index();
    s.depth = depth.fraction();
    s.shape = shape.fraction();
    s.swing = swing.fraction();
    s.phaseDeg = phase.load();
    s.width = width.fraction();
    s.mix = mix.fraction();
    s.outputGain = output.gain();
    s.bypass = bypass.isOn();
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
            // A position of 0 is valid at the song's start, so hasPpq tells it from a missing one.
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
    // Settings go in before prepare, so the engine is prepared with the present values.
    engine.setParameters (snapshotParameters());
    engine.prepare (sampleRate);
}

void ThrenbyProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
    const auto transport = readTransport();
    engine.setParameters (snapshotParameters());
    engine.process (buffer, transport);
    // A block without tempo stores 0, so the editor never keeps showing an old one.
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
