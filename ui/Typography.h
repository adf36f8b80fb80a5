#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orl::corv
{
/** The kit's serif face at `height` with juce::Font style flags (plain, bold, italic). */
juce::Font serifFont (float height, int styleFlags = juce::Font::plain);

/** A copy of `font` with extra space after every glyph, as a proportion of its height (tracking). */
juce::Font withKerning (juce::Font font, float extraKerningFactor);

/** Width of `text` on one line, without the tracking after its last glyph; 0 for empty text. */
float textWidth (const juce::String& text, const juce::Font& font);

/** Draws `text` on one line inside `area`, shrinking the font when the text is too wide. Only the
    horizontal part of `justification` counts; the text is always centred vertically. */
void drawTrackedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                      juce::Font font, juce::Justification justification);
} // namespace orl::corv
