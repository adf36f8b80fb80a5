/*
 * Builds bool and float parameters whose displayed and typed texts follow one format per unit. The
 * percent and decibel factories pair a formatter with the shared number parser through withText,
 * and take their range from one linear helper. The bypass switch draws its ID, name and default
 * from a shared row instead.
 */
#include "core/ParameterFactories.h"

#include "dsp/ParameterRow.h"

#include <cmath>

namespace orl::params::formatted
{
std::unique_ptr<juce::AudioParameterBool> bypass()
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { bypassParameter.id, parameterVersionHint },
                                                       bypassParameter.name, defaultOn (bypassParameter));
}

// Both functions are captured by value, so the attributes may outlive the caller's copies. The
// unnamed int is the host's maximum text length, which is ignored here.
juce::AudioParameterFloatAttributes withText (std::function<juce::String (float)> toText,
                                              std::function<float (const juce::String&)> fromText)
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction ([toText] (float value, int)
                                      { return toText (value); })
        .withValueFromStringFunction ([fromText] (const juce::String& text)
                                      { return fromText (text); });
}

// "-6.5 dB" is cut to "-6.5" before conversion; a text without digits gives 0.
float parseNumber (const juce::String& text)
{
    return (float) text.retainCharacters ("+-.0123456789").getDoubleValue();
}

// 12.5 gives "12 %" and 13.5 gives "14 %"; the integer cast also keeps -0.4 from showing as "-0
// %".
juce::String percentText (float value)
{
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    return juce::String ((long long) std::nearbyint ((double) value)) + " %";
}

juce::String decibelText (float value)
{
    // Without this case -0.04 would print with a sign although it rounds to zero.
    if (std::abs (value) < 0.05f)
        return "0.0 dB";
    return (value > 0.0f ? "+" : "") + juce::String (value, 1) + " dB";
}

namespace
{
juce::NormalisableRange<float> linearRange (float minValue, float maxValue)
{
    // Values snap to steps of 0.1 and the skew of 1 keeps the travel linear, so a percent can hold
    // 33.4 while its text reads "33 %".
    return { minValue, maxValue, 0.1f, 1.0f, false };
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> percent (const char* id, const juce::String& name,
                                                    float maxPercent, float defaultPercent)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint }, name,
                                                        linearRange (0.0f, maxPercent), defaultPercent,
                                                        withText (percentText, parseNumber));
}

std::unique_ptr<juce::AudioParameterFloat> decibels (const char* id, const juce::String& name,
                                                     float minDb, float maxDb, float defaultDb)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint }, name,
                                                        linearRange (minDb, maxDb), defaultDb,
                                                        withText (decibelText, parseNumber));
}
} // namespace orl::params::formatted
