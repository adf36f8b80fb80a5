/*
 * Measures and places single lines of text in the kit's serif face. Drawing relies on textWidth
 * both to shrink the font and to align the line, so the tracking after the last glyph is left out
 * there and does not push centred or right-aligned text to the left.
 */
#include "ui/Typography.h"

#include "ui/SerifFamily.h"

namespace orl::corv
{
juce::Font serifFont (float height, int styleFlags)
{
    const auto& family = detail::serifFamily();
    // Ask for the face by its installed style name: a family whose plain face is "Roman" would
    // otherwise be drawn in whichever face it lists first.
    const auto style = detail::styleNameFor (family, styleFlags);
    if (style.isNotEmpty())
        return juce::Font (family, style, height);
    return juce::Font (family, height, styleFlags);
}

juce::Font withKerning (juce::Font font, float extraKerningFactor)
{
    return font.withExtraKerningFactor (extraKerningFactor);
}

float textWidth (const juce::String& text, const juce::Font& font)
{
    if (text.isEmpty())
        return 0.0f;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    const float width = glyphs.getBoundingBox (0, -1, true).getWidth();
    // At height 10 and a factor of 0.22 this takes off 2.2 px.
    return width - font.getExtraKerningFactor() * font.getHeight();
}

void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      juce::Font font, juce::Justification justification)
{
    float w = textWidth (text, font);
    if (w > area.getWidth() && w > 0.0f)
    {
        // Text 100 px wide in an area of 80 px goes from height 10 to 8. The tracking shrinks
        // along, being a proportion of the height, and the width is then measured again for the
        // alignment.
        font.setHeight (font.getHeight() * area.getWidth() / w);
        w = textWidth (text, font);
    }

    float x = area.getX();
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x = area.getX() + area.getWidth() * 0.5f - w * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        x = area.getRight() - w;

    // This is the baseline: in an area from 0 to 20, an ascent of 8 and a descent of 2 give 13, so
    // the glyphs span 5 to 15.
    const float y = area.getY() + area.getHeight() * 0.5f + (font.getAscent() - font.getDescent()) * 0.5f;

    g.setFont (font);
    g.drawSingleLineText (text, juce::roundToInt (x), juce::roundToInt (y), juce::Justification::left);
}
} // namespace orl::corv
