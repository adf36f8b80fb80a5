#pragma once

#include <juce_core/juce_core.h>

namespace corvane::test
{
/** Points HOME at a fresh temporary folder for the test's lifetime, so nothing touches the
    real user's presets; the folder is deleted afterwards. */
class TempHome
{
public:
    TempHome();
    ~TempHome();
    juce::File folder() const { return home; }
    /** ~/.config/Corvane/Presets/<product> under the temporary home. */
    juce::File presetFolder (const juce::String& product) const;

private:
    juce::File home;
    juce::String previous;
    bool hadPrevious = false;
};
} // namespace corvane::test
