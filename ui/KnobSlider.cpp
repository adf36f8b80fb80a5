#include "ui/KnobSlider.h"

namespace orl::corv::detail
{
void KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    pendingPress.reset();

    if (! isEnabled())
        return;

    // The reset click of the slider's attachment (juce::Slider's single-click modifier): the
    // slider resets on the press itself, inside one gesture; at the default nothing changes, so
    // nothing is sent.
    if (isDoubleClickReturnEnabled() && e.mods.withoutMouseButtons() == juce::ModifierKeys (juce::ModifierKeys::altModifier))
    {
        if (getValue() != getDoubleClickReturnValue())
            juce::Slider::mouseDown (e);
        return;
    }

    // What juce::Slider does first on a press: close an open value editor.
    hideTextBox (true);
    pendingPress.emplace (e);
}

void KnobSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging && pendingPress.has_value())
    {
        dragging = true;
        juce::Slider::mouseDown (*pendingPress); // starts the slider's drag (and gesture) from the press point
    }

    if (dragging)
        juce::Slider::mouseDrag (e);
}

void KnobSlider::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
        juce::Slider::mouseUp (e);

    dragging = false;
    pendingPress.reset();
}
} // namespace orl::corv::detail
