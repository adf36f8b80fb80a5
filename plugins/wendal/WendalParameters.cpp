/*
 * Builds Wendal's JUCE parameters from its table rows, with the unit attached as a label.
 * createParameterLayout hands the table to createLayout with a callback that picks one of three
 * builders. Rate has its own skewed range, while the percent and output builders share a linear
 * helper and differ only in their label.
 */
#include "WendalParameters.h"

#include "core/ParameterTable.h"

namespace wendal
{
namespace
{
juce::AudioParameterFloatAttributes labelled (const juce::String& label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}

// The range is linear and steps by 0.1, which suits both depth and mix (0 to 100) and output (-24
// to 12).
std::unique_ptr<juce::AudioParameterFloat> steppedParameter (const orl::ParameterRow& row, const juce::String& label)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, orl::parameterVersionHint },
                                                        row.name,
                                                        juce::NormalisableRange<float> (row.minimum, row.maximum, 0.1f),
                                                        row.defaultValue, labelled (label));
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> rateParameter (const orl::ParameterRow& row)
{
    juce::NormalisableRange<float> range (row.minimum, row.maximum, 0.001f);
    // Centring on 1 Hz gives a skew of ln 0.5 / ln (0.95 / 7.95), about 0.33, so 0.05 to 1 Hz
    // takes the lower half of the travel.
    range.setSkewForCentre (row.centre);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, orl::parameterVersionHint },
                                                        row.name, range, row.defaultValue, labelled ("Hz"));
}

std::unique_ptr<juce::AudioParameterFloat> percentParameter (const orl::ParameterRow& row)
{
    return steppedParameter (row, "%");
}

std::unique_ptr<juce::AudioParameterFloat> outputParameter (const orl::ParameterRow& row)
{
    return steppedParameter (row, "dB");
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table,
                                      [] (const orl::ParameterRow& row) -> std::unique_ptr<juce::RangedAudioParameter>
                                      {
                                          // The comparison is by address, so it works only on the
                                          // rows the table points to; a copy of the rate row would
                                          // match neither test.
                                          if (&row == &params::rate)
                                              return rateParameter (row);
                                          if (&row == &params::output)
                                              return outputParameter (row);
                                          // This is the fallback, meant for depth and mix. A new
                                          // custom row with another unit needs its own test above,
                                          // or it would be labelled "%".
                                          return percentParameter (row);
                                      });
}
} // namespace wendal
