/*
 * Keeps a pill's drawn state equal to a parameter's value. A release asks the attachment to write
 * the opposite value, and the picture changes only when the attachment's callback reports the new
 * one, so clicks, automation and undo share one path into the state. With no parameter there is no
 * attachment, and the click handler then does nothing.
 */
#include "ui/CorvaneToggleButton.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneToggleButton::CorvaneToggleButton (juce::AudioProcessorValueTreeState& treeState, const char* parameterId,
                                          const juce::String& captionText)
    : parameter (treeState.getParameter (parameterId))
{
    if (parameter != nullptr)
        attachment = std::make_unique<juce::ParameterAttachment> (
            *parameter,
            [this] (float value)
            {
                // The attachment reports the parameter's real, unnormalised value, so 0.5 counts
                // as on and 0.49 as off.
                state = value >= 0.5f;
                repaint();
            },
            treeState.undoManager);

    caption = (captionText.isNotEmpty() ? captionText
                                        : (parameter != nullptr ? parameter->getName (32) : juce::String()))
                  .toUpperCase();
    setTitle (caption);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // Runs the callback once, so that the pill starts from the parameter's value and not from the
    // default off.
    if (attachment != nullptr)
        attachment->sendInitialUpdate();
    else
        setEnabled (false);
}

CorvaneToggleButton::~CorvaneToggleButton()
{
    // Ends the callbacks, which capture this, before anything else of the pill goes away.
    attachment.reset();
}

void CorvaneToggleButton::paint (juce::Graphics& g)
{
    // The half-pixel inset keeps the 1 px frame inside the bounds: at width 62 its centre line
    // runs from 0.5 to 61.5.
    const auto w = (float) juce::jmax (getWidth() - 1, 0);
    const auto h = (float) juce::jmax (getHeight() - 1, 0);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);

    g.setColour (state ? palette::accent.withAlpha ((juce::uint8) 0x33)
                       : juce::Colours::black.withAlpha ((juce::uint8) (hovered ? 38 : 64)));
    g.fillRoundedRectangle (r, 4.0f);

    g.setColour (state ? palette::accent : palette::outline.withAlpha ((juce::uint8) (hovered ? 0xFF : 0xD9)));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setColour (state ? palette::accentBright : palette::textSoft);
    drawTrackedText (g, caption, { 0.5f, 1.0f, w, h }, withKerning (serifFont (fontHeight), 0.22f),
                     juce::Justification::centred);
}

void CorvaneToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // Only a release inside switches: dragging off the pill cancels the click.
    if (attachment == nullptr || ! isEnabled() || ! getLocalBounds().contains (e.getPosition()))
        return;

    attachment->setValueAsCompleteGesture (state ? 0.0f : 1.0f);
}

void CorvaneToggleButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void CorvaneToggleButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}
} // namespace orl::corv
