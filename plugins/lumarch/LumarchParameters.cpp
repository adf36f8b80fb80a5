/*
 * Creates the host's parameter layout from the table, with a specially built float parameter for
 * the delay time. That parameter displays and parses its value through the two text functions
 * here, which therefore have to agree on units.
 */
#include "LumarchParameters.h"

#include "LumarchParameterTable.h"
#include "core/ParameterFactories.h"
#include "core/ParameterTable.h"

namespace lumarch
{
namespace
{
std::unique_ptr<juce::RangedAudioParameter> delayTime (const orl::ParameterRow& row)
{
    // 300 ms at mid-travel: skew = ln 0.5 / ln ((300 - 1) / (2000 - 1)).
    juce::NormalisableRange<float> range (row.minimum, row.maximum, 0.1f);
    // The skew comes to about 0.365, which gives the short times more of the travel.
    range.setSkewForCentre (row.centre);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, orl::parameterVersionHint },
                                                        row.name, range, row.defaultValue,
                                                        orl::params::formatted::withText (delayTimeToText,
                                                                                          textToDelayTime));
}
} // namespace

juce::String delayTimeToText (float milliseconds)
{
    if (milliseconds >= 1000.0f)
        return juce::String (milliseconds / 1000.0f, 2) + " s";
    if (milliseconds < 10.0f)
        return juce::String (milliseconds, 1) + " ms";
    // With 0 places juce::String writes as many decimals as the number needs, so 123.4 keeps its
    // decimal and 450 has none.
    return juce::String (milliseconds, 0) + " ms";
}

float textToDelayTime (const juce::String& text)
{
    const auto value = orl::params::formatted::parseNumber (text);
    const auto lower = text.trim().toLowerCase();
    // "ms" ends in "s" too, hence the second test: "1.5 s" gives 1500, while "450 ms" and a bare
    // "450" both give 450.
    if (lower.endsWith ("s") && ! lower.endsWith ("ms"))
        return value * 1000.0f;
    return value;
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table, delayTime);
}
} // namespace lumarch
