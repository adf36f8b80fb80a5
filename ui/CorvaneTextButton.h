#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orl::corv
{
/** The preset UI's text button: the bar's arrows and the browser's tabs, actions and dialog
    buttons. A release inside an enabled button calls onClick. */
class CorvaneTextButton : public juce::Component
{
public:
    CorvaneTextButton (juce::String text, float fontHeight);

    /** Replaces the caption (and the accessible title); repaints only when it changed. */
    void setText (juce::String newText);
    const juce::String& getText() const noexcept { return text; }

    bool isHovered() const noexcept { return hovered; }

    std::function<void()> onClick;

private:
    juce::String text;
    float fontHeight;
    bool hovered = false;

public:
    /** Highlighted, like the browser's active tab. Owners set it and then repaint. */
    bool selected = false;
    /** No fill and no frame (the bar's arrows, the browser's close button). Owners set it and
        then repaint. */
    bool frameless = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneTextButton)
};
} // namespace orl::corv
