/*
 * Builds float parameters for times, pairing each range with its unit's text function and a shared
 * number parser. Both factories turn the wanted centre value into a skew through one helper.
 */
#include "core/TimeParameters.h"

#include "core/ParameterFactories.h"
#include "dsp/ParameterRow.h"

#include <cmath>

namespace orl::params::formatted
{
juce::String secondsToText (float value)
{
    return juce::String (value, value < 10.0f ? 2 : 1) + " s";
}

juce::String millisecondsToText (float value)
{
    // With 0 places JUCE writes its general format, which drops the trailing ".0".
    return juce::String (value, value < 10.0f ? 1 : 0) + " ms";
}

namespace
{
// The skew that puts `centreFraction` of the span at the middle of the normalised range.
float skewForCentreFraction (float centreFraction)
{
    // JUCE raises the linear proportion to the power of the skew, so this solves
    // centreFraction^skew = 0.5: a fraction of 0.25 gives 0.5. The fraction must lie strictly
    // between 0 and 1, as the formula breaks down at either end.
    return std::log (0.5f) / std::log (centreFraction);
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> seconds (const char* id, const juce::String& name, float minimum,
                                                    float maximum, float centre, float defaultValue)
{
    // The centre is measured from the minimum: for 1..9 s with centre 3, (3 - 1) / 8 = 0.25.
    const auto skew = skewForCentreFraction ((centre - minimum) / (maximum - minimum));
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint }, name,
                                                        juce::NormalisableRange<float> (minimum, maximum, 0.01f, skew),
                                                        defaultValue,
                                                        withText (secondsToText, parseNumber));
}

std::unique_ptr<juce::AudioParameterFloat> milliseconds (const char* id, const juce::String& name, float maximum,
                                                         float centre, float defaultValue)
{
    // The range starts at 0, so the plain ratio is the fraction.
    const auto skew = skewForCentreFraction (centre / maximum);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint }, name,
                                                        juce::NormalisableRange<float> (0.0f, maximum, 0.1f, skew),
                                                        defaultValue,
                                                        withText (millisecondsToText, parseNumber));
}
} // namespace orl::params::formatted
