#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** The editor's bottom line: a hairline, the brand and maker at the left, the version at the right. */
class CorvaneFooter : public juce::Component
{
public:
    explicit CorvaneFooter (const juce::String& versionText);

    void paint (juce::Graphics&) override;

private:
    const juce::String versionText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneFooter)
};
} // namespace orl::corv
