#include "LumarchParameters.h"

#include "core/ParameterFactories.h"
#include "core/TempoDivisions.h"

namespace lumarch
{
const juce::StringArray modeChoices { "Clear", "Fade", "Drift" };

namespace
{
std::unique_ptr<juce::AudioParameterFloat> delayTime()
{
    // 300 ms at mid-travel: skew = ln 0.5 / ln ((300 - 1) / (2000 - 1)).
    juce::NormalisableRange<float> range (1.0f, 2000.0f, 0.1f);
    range.setSkewForCentre (300.0f);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "time", 1 }, "Time", range, 450.0f,
                                                        orl::params::formatted::withText (delayTimeToText,
                                                                                          textToDelayTime));
}

std::unique_ptr<juce::AudioParameterBool> toggle (const char* id, const juce::String& name)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, false);
}
} // namespace

juce::String delayTimeToText (float milliseconds)
{
    if (milliseconds >= 1000.0f)
        return juce::String (milliseconds / 1000.0f, 2) + " s";
    if (milliseconds < 10.0f)
        return juce::String (milliseconds, 1) + " ms";
    return juce::String (milliseconds, 0) + " ms";
}

float textToDelayTime (const juce::String& text)
{
    const auto value = orl::params::formatted::parseNumber (text);
    const auto lower = text.trim().toLowerCase();
    if (lower.endsWith ("s") && ! lower.endsWith ("ms"))
        return value * 1000.0f;
    return value;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace orl::params::formatted;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (choice ("mode", "Mode", modeChoices, 1),
                delayTime(),
                toggle ("sync", "Sync"),
                choice ("division", "Division", orl::tempoDivisionChoices, 2),
                percent ("feedback", "Feedback", 95.0f, 40.0f),
                percent ("tone", "Tone", 100.0f, 50.0f),
                percent ("age", "Age", 100.0f, 35.0f),
                percent ("wander", "Wander", 100.0f, 15.0f),
                percent ("width", "Width", 200.0f, 120.0f),
                percent ("mix", "Mix", 100.0f, 30.0f),
                decibels ("output", "Output", -18.0f, 12.0f, 0.0f),
                toggle ("pingpong", "Ping-Pong"),
                bypass());
    return layout;
}
} // namespace lumarch
