#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** A static letter-spaced label, centred in its bounds; it lets mouse clicks through. The editor
    may change text and colour and then repaint. */
class CorvaneCaption : public juce::Component
{
public:
    CorvaneCaption (juce::String text, float fontHeight, float kerning);

    void paint (juce::Graphics&) override;

    juce::String text;
    float fontHeight;
    float kerning;
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneCaption)
};
} // namespace orl::corv
