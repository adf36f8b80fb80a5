/*
 * Builds the plug-in's parameter layout from params::table, in the order of that array.
 */
#include "OrvoltParameters.h"

#include "OrvoltParameterTable.h"
#include "core/ParameterTable.h"

namespace orvolt
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table);
}
} // namespace orvolt
