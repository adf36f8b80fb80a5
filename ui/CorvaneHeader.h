#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace orl::corv
{
/** The editor's top band: brand line, product title and subtitle, and thin vertical rules between
    the header's controls. It paints no background; the backdrop shows through. */
class CorvaneHeader : public juce::Component
{
public:
    CorvaneHeader (const juce::String& title, const juce::String& subtitle);

    void setRules (std::vector<float> ruleXs);
    void setTitleWidth (float width);

    float getTitleWidth() const noexcept { return titleWidth; }

    void paint (juce::Graphics&) override;

private:
    const juce::String title;
    const juce::String subtitle;
    std::vector<float> rules;
    float titleWidth = 380.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneHeader)
};
} // namespace orl::corv
