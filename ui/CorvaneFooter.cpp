/*
 * Draws a thin line along the top edge, then the version at the right and two pieces of text at
 * the left on a shared baseline.
 */
#include "ui/CorvaneFooter.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneFooter::CorvaneFooter (const juce::String& version)
    : versionText (version)
{
    setInterceptsMouseClicks (false, false);
}

void CorvaneFooter::paint (juce::Graphics& g)
{
    using juce::uint8;
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (palette::divider);
    g.fillRect (0, 0, w, 1);

    g.setColour (palette::textDim.withAlpha ((uint8) 0xD9));
    drawTrackedText (g, "v" + versionText, { 0.0f, 4.0f, (float) w, (float) juce::jmax (h - 4, 0) },
                     withKerning (serifFont (10.0f), 0.2f), juce::Justification::centredRight);

    const auto brandFont = withKerning (serifFont (9.0f), 0.5f);
    // drawSingleLineText takes a baseline, not a box, so the vertical centring below the 4-unit
    // gap is worked out here from the brand font's ascent and descent.
    const float baseline = 4.0f + (float) (h - 4) * 0.5f + (brandFont.getAscent() - brandFont.getDescent()) * 0.5f;
    const int y = juce::roundToInt (baseline);
    g.setFont (brandFont);
    g.drawSingleLineText ("CORVANE", 0, y);

    g.setColour (palette::textDim.withAlpha ((uint8) 0x99));
    g.setFont (withKerning (serifFont (9.5f, juce::Font::italic), 0.04f));
    // Measuring with the brand's own spaced font keeps the gap at about 7 units.
    g.drawSingleLineText ("by Orrery Vale", juce::roundToInt (textWidth ("CORVANE", brandFont) + 7.0f), y);
}
} // namespace orl::corv
