#pragma once

#include "core/ParameterFactories.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvane::test
{
/** A processor with a handful of parameters for the preset file tests:
    "depth" and "mix" in percent (0..100, default 50), "output" in decibels (-24..12,
    default 0), "rate" a plain float (0.1..10, default 1) and "bypass". */
class PresetTestProcessor final : public juce::AudioProcessor
{
public:
    PresetTestProcessor()
    {
        namespace f = orl::params::formatted;
        addParameter (f::percent ("depth", "Depth", 100.0f, 50.0f).release());
        addParameter (f::percent ("mix", "Mix", 100.0f, 50.0f).release());
        addParameter (f::decibels ("output", "Output", -24.0f, 12.0f, 0.0f).release());
        addParameter (new juce::AudioParameterFloat (juce::ParameterID { "rate", 1 }, "Rate",
                                                     juce::NormalisableRange<float> (0.1f, 10.0f), 1.0f));
        addParameter (f::bypass().release());
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) const
    {
        for (auto* p : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getParameterID() == id)
                    return *ranged;
        jassertfalse;
        return *dynamic_cast<juce::RangedAudioParameter*> (getParameters().getFirst());
    }

    const juce::String getName() const override { return "PresetTest"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace corvane::test
