#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace orl::corv::detail
{
/** The rotary slider inside CorvaneRotaryKnob. It hands a press on to juce::Slider only once the
    mouse moves, so a click that changes nothing (such as the first click of a double-click reset)
    opens no change gesture on the parameter: every gesture the host sees carries a user change.
    An Alt+click resets to the default at once, as juce::Slider does, in one gesture of its own. */
class KnobSlider : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::optional<juce::MouseEvent> pendingPress;
    bool dragging = false;
};
} // namespace orl::corv::detail
