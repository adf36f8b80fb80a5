/*
 * Turns the constant parameter rows into the JUCE layout and the list of voicing names.
 */
#include "OrvoltParameters.h"

#include "OrvoltParameterTable.h"
#include "core/ParameterTable.h"

namespace orvolt
{
const juce::StringArray modeChoices = orl::params::choiceNames (params::mode);

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table);
}
} // namespace orvolt
