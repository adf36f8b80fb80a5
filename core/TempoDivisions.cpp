#include "core/TempoDivisions.h"

namespace orl
{
const juce::StringArray tempoDivisionChoices { "1/1",   "1/2",   "1/4",    "1/8",   "1/16",  "1/32",
                                               "1/4 D", "1/8 D", "1/16 D", "1/4 T", "1/8 T", "1/16 T" };
} // namespace orl

namespace orl::params::formatted
{
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex);
}
} // namespace orl::params::formatted
