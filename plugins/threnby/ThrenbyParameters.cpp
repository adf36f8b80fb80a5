#include "ThrenbyParameters.h"

#include "core/ParameterFactories.h"
#include "core/TempoDivisions.h"

namespace threnby
{
const juce::StringArray modeChoices { "Breath", "Tide", "Heart", "Stutter" };

namespace
{
std::unique_ptr<juce::AudioParameterFloat> rate()
{
    // 1.5 Hz at mid-travel: skew = ln 0.5 / ln ((1.5 - 0.05) / (20 - 0.05)).
    juce::NormalisableRange<float> range (0.05f, 20.0f, 0.001f);
    range.setSkewForCentre (1.5f);
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "rate", 1 }, "Rate", range, 1.0f,
        orl::params::formatted::withText (rateToText, orl::params::formatted::parseNumber));
}

std::unique_ptr<juce::AudioParameterFloat> phase()
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "phase", 1 }, "Phase", juce::NormalisableRange<float> (0.0f, 180.0f, 1.0f), 0.0f,
        orl::params::formatted::withText (phaseToText, orl::params::formatted::parseNumber));
}
} // namespace

juce::String rateToText (float hertz)
{
    return juce::String (hertz, hertz < 10.0f ? 2 : 1) + " Hz";
}

juce::String phaseToText (float degrees)
{
    // A "°" literal would be read as an 8-bit character, so the sign is built from its code point.
    static const juce::String degreeSign = juce::String::charToString (0x00B0);
    return juce::String (juce::roundToInt (degrees)) + degreeSign;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace orl::params::formatted;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (choice ("mode", "Mode", modeChoices, 0),
                rate(),
                std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "sync", 1 }, "Sync", false),
                choice ("division", "Division", orl::tempoDivisionChoices, 2),
                percent ("depth", "Depth", 100.0f, 50.0f),
                percent ("shape", "Shape", 100.0f, 50.0f),
                percent ("swing", "Swing", 75.0f, 0.0f),
                phase(),
                percent ("width", "Width", 200.0f, 100.0f),
                percent ("mix", "Mix", 100.0f, 100.0f),
                decibels ("output", "Output", -18.0f, 12.0f, 0.0f),
                bypass());
    return layout;
}
} // namespace threnby
