#include "TessardParameters.h"

#include "core/ParameterFactories.h"

namespace tessard
{
const juce::StringArray modeChoices { "Warm", "Grit", "Broken" };
const juce::StringArray oversamplingChoices { "1x", "2x", "4x" };

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace f = orl::params::formatted;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode", modeChoices, 0),
                f::percent ("drive", "Drive", 100.0f, 25.0f),
                f::percent ("texture", "Texture", 100.0f, 35.0f),
                f::percent ("tone", "Tone", 100.0f, 50.0f),
                f::percent ("body", "Body", 100.0f, 50.0f),
                f::percent ("dynamics", "Dynamics", 100.0f, 50.0f),
                f::percent ("mix", "Mix", 100.0f, 50.0f),
                f::decibels ("output", "Output", -24.0f, 12.0f, 0.0f),
                std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "oversampling", 1 }, "Oversampling",
                                                              oversamplingChoices, 1),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "autogain", 1 }, "Auto Gain", true),
                f::bypass());
    return layout;
}
} // namespace tessard
