/*
 * Derives the two choice lists and the host's parameter layout from the parameter table, so names
 * and ranges are not repeated here.
 */
#include "TessardParameters.h"

#include "TessardParameterTable.h"
#include "core/ParameterTable.h"

namespace tessard
{
const juce::StringArray modeChoices = orl::params::choiceNames (params::mode);
const juce::StringArray oversamplingChoices = orl::params::choiceNames (params::oversampling);

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table);
}
} // namespace tessard
