/*
 * Draws the header's text and lines at fixed positions, so resizing the component moves none of
 * them. The title width and the rules can change later, and their setters request the repaint that
 * makes the change visible.
 */
#include "ui/CorvaneHeader.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneHeader::CorvaneHeader (const juce::String& t, const juce::String& s)
    : title (t), subtitle (s)
{
    setInterceptsMouseClicks (false, false);
}

void CorvaneHeader::setRules (std::vector<float> ruleXs)
{
    rules = std::move (ruleXs);
    repaint();
}

void CorvaneHeader::setTitleWidth (float width)
{
    titleWidth = width;
    repaint();
}

void CorvaneHeader::paint (juce::Graphics& g)
{
    using juce::uint8;
    const auto left = juce::Justification::centredLeft;

    const auto brandFont = withKerning (serifFont (10.5f), 0.5f);
    g.setColour (palette::text.withAlpha ((uint8) 0xD1));
    drawTrackedText (g, "CORVANE", { 34.0f, 10.0f, 200.0f, 16.0f }, brandFont, left);

    g.setColour (palette::outline);
    // The brand text starts at x = 34, so adding 48 to its width leaves a gap of 14 before the
    // line.
    g.fillRect (juce::Rectangle<float> (textWidth ("CORVANE", brandFont) + 48.0f, 17.5f, 38.0f, 1.0f));

    g.setColour (palette::text.withAlpha ((uint8) 0xEB));
    drawTrackedText (g, title.toUpperCase(), { 33.0f, 29.0f, titleWidth, 34.0f },
                     withKerning (serifFont (33.0f, juce::Font::bold), 0.04f), left);

    g.setColour (palette::textSoft.withAlpha ((uint8) 0xE6));
    drawTrackedText (g, subtitle.toUpperCase(), { 34.0f, 61.0f, titleWidth, 13.0f },
                     withKerning (serifFont (9.0f), 0.27f), left);

    g.setColour (palette::outline.withAlpha ((uint8) 0xB2));
    // Each x is in the header's own coordinates, and an empty list draws no rules.
    for (auto x : rules)
        g.fillRect (juce::Rectangle<float> (x, 40.0f, 1.0f, 23.0f));
}
} // namespace orl::corv
