/*
 * Builds the shared list of division names and a small factory for choice parameters.
 */
#include "core/TempoDivisions.h"

#include "dsp/ParameterRow.h"

namespace orl
{
// The count is taken from the name table itself, so the list follows its length.
const juce::StringArray tempoDivisionChoices (tempoDivisionNames, (int) std::size (tempoDivisionNames));
} // namespace orl

namespace orl::params::formatted
{
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, parameterVersionHint }, name,
                                                         choices, defaultIndex);
}
} // namespace orl::params::formatted
