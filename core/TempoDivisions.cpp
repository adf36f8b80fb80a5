#include "core/TempoDivisions.h"

namespace orl
{
const juce::StringArray tempoDivisionChoices { "1/1",   "1/2",   "1/4",    "1/8",   "1/16",  "1/32",
                                               "1/4 D", "1/8 D", "1/16 D", "1/4 T", "1/8 T", "1/16 T" };

double beatsPerDivision (int index) noexcept
{
    static constexpr double beats[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125,
                                        1.5, 0.75, 0.375, 2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0 };
    constexpr int count = (int) (sizeof (beats) / sizeof (beats[0]));
    return index >= 0 && index < count ? beats[index] : 1.0;
}

bool isUsableTempo (double bpm) noexcept
{
    // Written so that a NaN tempo fails.
    return bpm >= minimumTempoBpm && bpm <= maximumTempoBpm;
}

double effectiveTempo (double bpm) noexcept
{
    return isUsableTempo (bpm) ? bpm : fallbackTempoBpm;
}
} // namespace orl

namespace orl::params::formatted
{
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, defaultIndex);
}
} // namespace orl::params::formatted
