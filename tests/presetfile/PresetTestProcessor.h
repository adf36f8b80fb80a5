#pragma once

#include "core/ParameterFactories.h"
#include "support/QuietProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvane::test
{
/** A processor with a handful of parameters for the preset file tests:
    "depth" and "mix" in percent (0..100, default 50), "output" in decibels (-24..12,
    default 0), "rate" a plain float (0.1..10, default 1) and "bypass". */
class PresetTestProcessor final : public QuietProcessor
{
public:
    PresetTestProcessor() : QuietProcessor ("PresetTest")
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
};
} // namespace corvane::test
