/*
 * Draws a flat text button and calls onClick when a press is released inside it. The event methods
 * note what changed and ask for a repaint; paint then picks its colours from the hovered, selected
 * and enabled states. The title follows the text, so accessibility clients read what is shown.
 */
#include "ui/CorvaneTextButton.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneTextButton::CorvaneTextButton (juce::String textToShow, float heightOfFont)
    : text (std::move (textToShow)), fontHeight (heightOfFont)
{
    // Uses the member, because textToShow has been moved from.
    setTitle (text);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    // A click leaves the focus where it was (a name field keeps it), rather than passing it on
    // to the parent as a component that wants no focus otherwise would.
    setMouseClickGrabsKeyboardFocus (false);
}

void CorvaneTextButton::setText (juce::String newText)
{
    if (newText == text)
        return;

    text = std::move (newText);
    setTitle (text);
    repaint();
}

void CorvaneTextButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void CorvaneTextButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void CorvaneTextButton::mouseUp (const juce::MouseEvent& e)
{
    // A press that is dragged off the button and released outside is a cancelled click.
    if (! isEnabled() || ! getLocalBounds().contains (e.getPosition()))
        return;

    if (onClick != nullptr)
        onClick();
}

void CorvaneTextButton::enablementChanged()
{
    // paint depends on isEnabled, which also changes when a parent is enabled or disabled; juce
    // calls this in both cases.
    repaint();
}

void CorvaneTextButton::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const bool enabled = isEnabled();

    if (! frameless)
    {
        const juce::Rectangle<float> frame (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0));

        // Selection decides the fill before hover does. A lower alpha lets more of the background
        // through, so hovering lightens the black fill from 64 to 38.
        if (selected)
            g.setColour (palette::accent.withAlpha ((juce::uint8) 51));
        else
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (hovered ? 38 : 64)));
        g.fillRoundedRectangle (frame, 4.0f);

        if (selected)
            g.setColour (palette::accent);
        else if (! enabled)
            g.setColour (palette::outline.withAlpha ((juce::uint8) 102));
        else
            g.setColour (palette::outline.withAlpha ((juce::uint8) (hovered ? 255 : 217)));
        g.drawRoundedRectangle (frame, 4.0f, 1.0f);
    }

    if (text.isEmpty())
        return;

    // Disabled is tested first here, so a framed button that is both selected and disabled has dim
    // text inside an accent frame.
    if (! enabled)
        g.setColour (palette::textDim.withAlpha ((juce::uint8) 128));
    else if (selected)
        g.setColour (palette::accentBright);
    else if (hovered)
        g.setColour (palette::text);
    else
        g.setColour (palette::textSoft);

    drawTrackedText (g, text,
                     { 3.5f, 1.0f, (float) juce::jmax (w - 7, 0), (float) juce::jmax (h - 1, 0) },
                     withKerning (serifFont (fontHeight), 0.22f),
                     juce::Justification::centred);
}
} // namespace orl::corv
