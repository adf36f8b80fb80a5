#include "TessardParameters.h"

#include "TessardParameterTable.h"
#include "core/ParameterTable.h"

namespace tessard
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return orl::params::createLayout (params::table);
}
} // namespace tessard
