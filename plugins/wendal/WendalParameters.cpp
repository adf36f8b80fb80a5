#include "WendalParameters.h"

#include "core/ParameterFactories.h"

namespace wendal
{
namespace
{
juce::AudioParameterFloatAttributes labelled (const juce::String& label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> rateParameter (const juce::String& name, float minHz, float maxHz,
                                                          float centreHz, float defaultHz)
{
    juce::NormalisableRange<float> range (minHz, maxHz, 0.001f);
    range.setSkewForCentre (centreHz);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "rate", 1 }, name, range,
                                                        defaultHz, labelled ("Hz"));
}

std::unique_ptr<juce::AudioParameterFloat> percentParameter (const char* id, const juce::String& name,
                                                             float defaultPercent)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                        juce::NormalisableRange<float> (0.0f, 100.0f, 0.1f),
                                                        defaultPercent, labelled ("%"));
}

std::unique_ptr<juce::AudioParameterFloat> outputParameter (const juce::String& name, float minDb, float maxDb,
                                                            float defaultDb)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "output", 1 }, name,
                                                        juce::NormalisableRange<float> (minDb, maxDb, 0.1f),
                                                        defaultDb, labelled ("dB"));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    auto bypass = orl::params::formatted::bypass();
    auto output = outputParameter ("Output", -24.0f, 12.0f, 0.0f);
    auto mix = percentParameter ("mix", "Mix", 50.0f);
    auto depth = percentParameter ("depth", "Depth", 30.0f);
    auto rate = rateParameter ("Rate", 0.05f, 8.0f, 1.0f, 0.5f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (rate), std::move (depth), std::move (mix), std::move (output), std::move (bypass));
    return layout;
}
} // namespace wendal
