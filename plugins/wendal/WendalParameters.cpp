/*
 * Turns rows of the parameter table into JUCE float parameters with a unit label and a step size,
 * and gives the shared layout builder a function that picks the right maker for a row.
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

// The interval of 0.1 makes the range snap, so 33.33 becomes 33.3. The 1 beside the ID is JUCE's
// version hint for the parameter.
std::unique_ptr<juce::AudioParameterFloat> steppedParameter (const orl::ParameterRow& spec, const juce::String& label)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id, 1 }, spec.name,
                                                        juce::NormalisableRange<float> (spec.minimum, spec.maximum, 0.1f),
                                                        spec.defaultValue, labelled (label));
}
} // namespace

std::unique_ptr<juce::AudioParameterFloat> rateParameter (const orl::ParameterRow& spec)
{
    juce::NormalisableRange<float> range (spec.minimum, spec.maximum, 0.001f);
    // Puts spec.centre at half travel: with 0.05 to 8 Hz and a centre of 1, the lower half of the
    // knob covers 0.05 to 1 Hz. The centre must lie strictly between the two ends.
    range.setSkewForCentre (spec.centre);
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { spec.id, 1 }, spec.name, range,
                                                        spec.defaultValue, labelled ("Hz"));
}

std::unique_ptr<juce::AudioParameterFloat> percentParameter (const orl::ParameterRow& spec)
{
    return steppedParameter (spec, "%");
}

std::unique_ptr<juce::AudioParameterFloat> outputParameter (const orl::ParameterRow& spec)
{
    return steppedParameter (spec, "dB");
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table,
                                      [] (const orl::ParameterRow& spec) -> std::unique_ptr<juce::RangedAudioParameter> {
                                          // Rows are told apart by address, not by ID, so spec
                                          // must refer to the table's own row. A copy of the rate
                                          // row would match neither test and come out as a percent
                                          // parameter.
                                          if (&spec == &params::rate)
                                              return rateParameter (spec);
                                          if (&spec == &params::output)
                                              return outputParameter (spec);
                                          return percentParameter (spec);
                                      });
}
} // namespace wendal
