/*
 * Shows a choice parameter as a row of equal segments and lets a press pick one. The parameter
 * holds the truth: a press sends the new index to the attachment, and the highlight moves when the
 * attachment calls back with the value, the same path automation and preset loads take. Drawing
 * and hit testing share segmentWidth, so a press lands on the segment seen under the pointer.
 */
#include "ui/CorvaneModeSelector.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneModeSelector::CorvaneModeSelector (juce::AudioProcessorValueTreeState& state, const char* parameterId)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (parameterId));

    // Returning here leaves the attachment null and the labels empty; mouseDown tests for the
    // first, and segmentAt finds no segment because of the second.
    if (choice == nullptr)
    {
        setEnabled (false);
        return;
    }

    parameter = choice;
    attachment = std::make_unique<juce::ParameterAttachment> (
        *choice,
        [this] (float value)
        {
            selectedIndex = juce::roundToInt (value);
            repaint();
        },
        state.undoManager);

    for (const auto& name : choice->choices)
        labels.add (name.toUpperCase());

    setTitle (choice->getName (32));
    // Runs the callback above once, so that selectedIndex starts at the parameter's current choice
    // and not at 0.
    attachment->sendInitialUpdate();
}

CorvaneModeSelector::~CorvaneModeSelector()
{
    // The callback captures this, so it is stopped before the fields it writes go away.
    attachment.reset();
}

float CorvaneModeSelector::segmentWidth() const noexcept
{
    // With no labels the divisor is 1, not 0.
    return (float) getWidth() / (float) juce::jmax (labels.size(), 1);
}

int CorvaneModeSelector::segmentAt (juce::Point<float> position) const noexcept
{
    if (position.y < 0.0f || position.y >= (float) getHeight())
        return -1;

    const auto sw = segmentWidth();

    // A segment includes its left edge and excludes its right one. At 300 px with three labels, x
    // = 100 belongs to segment 1 and x = 300 to none.
    for (int i = 0; i < labels.size(); ++i)
        if ((float) i * sw <= position.x && position.x < (float) (i + 1) * sw)
            return i;

    return -1;
}

void CorvaneModeSelector::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto w = juce::jmax (width - 1.0f, 0.0f);
    const auto h = juce::jmax (height - 1.0f, 0.0f);
    // The radius shrinks with low rows and stops at 7: a 24 px row gives 0.3 * 23 = 6.9, a 30 px
    // row gives 7.
    const auto corner = juce::jmin (0.3f * h, 7.0f);
    const juce::Rectangle<float> body (0.5f, 0.5f, w, h);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x47));
    g.fillRoundedRectangle (body, corner);
    g.setColour (palette::outline.withAlpha ((juce::uint8) 0xBF));
    g.drawRoundedRectangle (body, corner, 1.0f);

    const auto n = labels.size();
    const auto font = withKerning (serifFont (fontHeight), n < 4 ? 0.24f : 0.1f);
    const auto sw = segmentWidth();
    const bool enabled = isEnabled();

    for (int i = 0; i < n; ++i)
    {
        const auto x = (float) i * sw;
        const juce::Rectangle<float> pill (x + 1.5f, 1.5f, juce::jmax (sw - 3.0f, 0.0f), juce::jmax (height - 3.0f, 0.0f));
        const bool isSelected = i == selectedIndex;

        // Selection wins over hover. The glow reaches 2 px past the pill and must be painted
        // first, or it would tint the pill.
        if (isSelected)
        {
            const juce::Rectangle<float> glow (pill.getX() - 2.0f, pill.getY() - 2.0f,
                                               juce::jmax (pill.getWidth() + 4.0f, 0.0f),
                                               juce::jmax (pill.getHeight() + 4.0f, 0.0f));
            g.setColour (palette::accent.withAlpha ((juce::uint8) 0x29));
            g.fillRoundedRectangle (glow, corner + 1.0f);

            g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((juce::uint8) 0xEB), 0.0f, pill.getY(),
                                                     palette::accentDeep, 0.0f, pill.getBottom(), false));
            g.fillRoundedRectangle (pill, corner - 1.0f);

            g.setColour (palette::accentBright.withAlpha ((juce::uint8) 0x8C));
            g.drawRoundedRectangle (pill, corner - 1.0f, 1.0f);
        }
        else if (i == hoveredIndex)
        {
            g.setColour (palette::text.withAlpha ((juce::uint8) 0x0A));
            g.fillRoundedRectangle (pill, corner - 1.0f);
        }

        g.setColour (isSelected ? palette::text
                                : palette::textSoft.withAlpha ((juce::uint8) (enabled ? 0xFF : 0x80)));
        drawTrackedText (g, labels[i], { x + 4.0f, 0.0f, juce::jmax (sw - 8.0f, 0.0f), height }, font,
                         juce::Justification::centred);
    }
}

void CorvaneModeSelector::mouseDown (const juce::MouseEvent& e)
{
    if (attachment == nullptr || ! isEnabled())
        return;

    const auto index = segmentAt (e.position);

    // setValueAsCompleteGesture sends nothing when the parameter already holds the choice.
    if (index >= 0 && index != selectedIndex)
        attachment->setValueAsCompleteGesture ((float) index);
}

void CorvaneModeSelector::mouseMove (const juce::MouseEvent& e)
{
    const auto index = segmentAt (e.position);

    // Repaints when the pointer enters another segment, not on each small move within one.
    if (index != hoveredIndex)
    {
        hoveredIndex = index;
        repaint();
    }
}

void CorvaneModeSelector::mouseExit (const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}
} // namespace orl::corv
