/*
 * Turns the parameter table's rows into the JUCE parameters the host sees, and formats the rate
 * and phase values as text. createParameterLayout walks the table through createLayout and
 * supplies a callback for rows with their own range or text; the callback builds each parameter
 * with the matching text function and a shared number parser.
 */
#include "ThrenbyParameters.h"

#include "ThrenbyParameterTable.h"
#include "core/ParameterFactories.h"
#include "core/ParameterTable.h"

namespace threnby
{
namespace
{
std::unique_ptr<juce::RangedAudioParameter> rate (const orl::ParameterRow& row)
{
    // 1.5 Hz at mid-travel: skew = ln 0.5 / ln ((1.5 - 0.05) / (20 - 0.05)).
    juce::NormalisableRange<float> range (row.minimum, row.maximum, 0.001f);
    // The knob's midpoint lands on 1.5 Hz, a skew of about 0.26, so the slow rates get half the
    // travel.
    range.setSkewForCentre (row.centre);
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { row.id, orl::parameterVersionHint }, row.name, range, row.defaultValue,
        orl::params::formatted::withText (rateToText, orl::params::formatted::parseNumber));
}

std::unique_ptr<juce::RangedAudioParameter> phase (const orl::ParameterRow& row)
{
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { row.id, orl::parameterVersionHint }, row.name,
        juce::NormalisableRange<float> (row.minimum, row.maximum, 1.0f), row.defaultValue,
        orl::params::formatted::withText (phaseToText, orl::params::formatted::parseNumber));
}
} // namespace

juce::String rateToText (float hertz)
{
    // The decimals follow the unrounded value.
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
    // Rows are told apart by address, so the callback must receive the table's own rows, not
    // copies. Another custom row needs its own branch, or it would be built as phase.
    return orl::params::createLayout (params::table, [] (const orl::ParameterRow& row)
                                      { return &row == &params::rate ? rate (row) : phase (row); });
}
} // namespace threnby
