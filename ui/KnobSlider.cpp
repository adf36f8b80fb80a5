#include "ui/KnobSlider.h"

namespace orl::corv::detail
{
void KnobSlider::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    pendingPress.reset();

    if (! isEnabled())
        return;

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
