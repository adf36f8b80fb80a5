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
    auto presets = factoryPresets();
    initialisePresets ("Orvolt", std::move (presets), presetHooks(), juce::File {});
}

OrvoltProcessor::~OrvoltProcessor() = default;

ParameterSnapshot OrvoltProcessor::snapshotParameters() const noexcept
{
    ParameterSnapshot s;
    s.mode = mode.index();
    s.size = size.fraction();
    s.decay = decay.load();
    s.darkness = darkness.fraction();
    s.predelay = predelay.load();
    s.diffusion = diffusion.fraction();
    s.width = width.fraction();
    s.mix = mix.fraction();
    s.outputGain = output.gain();
    s.bypass = bypass.isOn();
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

void OrvoltProcessor::processAudio (juce::AudioBuffer<float>& buffer)
{
    engine.setParameters (snapshotParameters());
    engine.process (buffer);
}

double OrvoltProcessor::getTailLengthSeconds() const
{
    // Pre-delay plus 1.25 decay times alone ends while a short "Void" is still building up,
    // so the onset is added: a host that trusts the tail must not cut audible reverb.
    return (double) predelay.load() * 0.001 + (double) decay.load() * 1.25 + onsetSeconds;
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
