/*
 * Checks how the serif family is chosen and how tracked text is measured and drawn. The choice is
 * tested first on made-up lists of installed fonts, then on the fonts of the machine running the
 * test. The later tests use that machine's family, so they compare widths and ink bounds with each
 * other or with the given area instead of with stored pictures. For the drawing test, drawInto
 * renders white text on black and inkBounds finds where it landed.
 */
#include "ui/SerifFamily.h"
#include "ui/Typography.h"

#include <gtest/gtest.h>

#include <iostream>

using namespace orl::corv;

TEST (SerifFamily, ChoosesByPreferenceIgnoringCaseAndReturnsTheInstalledSpelling)
{
    struct Case
    {
        juce::StringArray installed;
        const char* expected;
    };
    // The rows pit neighbours in the order of preference against each other, and the winner is not
    // always listed first, so the order of the installed list must not matter. Names have to match
    // as a whole: "P052 Extra" does not count as P052. "DejaVu Serif" is not among the candidates,
    // so that row ends at the fallback, as does the empty list.
    const Case cases[] {
        { { "DejaVu Sans", "Georgia", "Palatino Linotype" }, "Palatino Linotype" },
        { { "georgia", "Constantia" }, "georgia" },
        { { "CONSTANTIA", "P052" }, "CONSTANTIA" },
        { { "Liberation Serif", "P052", "Nimbus Roman" }, "P052" },
        { { "Liberation Serif", "DejaVu Serif" }, "Liberation Serif" },
        { { "P052 Extra", "Liberation Serif Narrow", "DejaVu Serif" }, "Fallback Serif" },
        { {}, "Fallback Serif" },
    };
    // Comparing as juce::String is case-sensitive, which is what checks that "georgia" comes back
    // in its installed spelling.
    for (const auto& c : cases)
        EXPECT_EQ (detail::chooseSerifFamily (c.installed, "Fallback Serif"), juce::String (c.expected))
            << c.installed.joinIntoString (", ");
}

TEST (SerifFamily, TheChosenFamilyResolvesToItsOwnTypefaceInEveryStyle)
{
    const auto& family = detail::serifFamily();
    // The family differs between machines, so the log names it to help explain failures in the
    // tests that measure or draw text.
    std::cout << "serif family: " << family << " ("
              << juce::Font::findAllTypefaceStyles (family).joinIntoString (", ") << ")" << std::endl;
    ASSERT_TRUE (family.isNotEmpty());
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (family, true));

    struct Case
    {
        int flags;
        bool bold, italic;
    };
    for (const auto& c : { Case { juce::Font::plain, false, false }, Case { juce::Font::bold, true, false },
                           Case { juce::Font::italic, false, true } })
    {
        const auto font = serifFont (20.0f, c.flags);
        auto typeface = font.getTypefacePtr();
        ASSERT_NE (typeface, nullptr);
        // JUCE quietly substitutes another typeface when a family is missing, so the name of the
        // resolved typeface is checked and not just that one exists.
        EXPECT_TRUE (typeface->getName().equalsIgnoreCase (family)) << typeface->getName();
        const auto style = typeface->getStyle();
        // Both words are checked in each case, so a plain request answered with "Bold", or a bold
        // one answered with "Bold Italic", fails.
        EXPECT_EQ (style.containsIgnoreCase ("bold"), c.bold) << style;
        EXPECT_EQ (style.containsIgnoreCase ("italic") || style.containsIgnoreCase ("oblique"), c.italic) << style;
        EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
    }
}

TEST (Typography, WidthLeavesOutTheTrackingAfterTheLastGlyph)
{
    const auto plain = serifFont (20.0f);
    const auto tracked = withKerning (plain, 0.3f);
    EXPECT_FLOAT_EQ (tracked.getExtraKerningFactor(), 0.3f);
    // Empty text has no last glyph whose tracking could be taken off, so its width must be 0 and
    // not -6.
    EXPECT_EQ (textWidth ({}, tracked), 0.0f);

    EXPECT_NEAR (textWidth ("W", tracked), textWidth ("W", plain), 0.01f);
    for (const char* text : { "WA", "CORVANE", "A B" })
    {
        // Tracking counts once per gap and a space is a glyph like the others. At 0.3 * 20 = 6 px
        // a gap, "WA" grows by 6, "A B" by 12 and "CORVANE" by 36.
        const int extraGlyphs = (int) std::strlen (text) - 1;
        EXPECT_NEAR (textWidth (text, tracked) - textWidth (text, plain), extraGlyphs * 0.3f * 20.0f, 0.05f) << text;
    }
}

namespace
{
// Bounds of the pixels that are not the background (the text drawn in white on black).
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> result;
    // The first bright pixel starts the rectangle and later ones extend it; with no such pixel it
    // stays empty. The brightness limit leaves out faint antialiased edges, so the bounds can be
    // slightly tighter than the glyphs.
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.25f)
            {
                result = any ? result.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
    return result;
}

// The image is larger than the areas passed in, so text that spills out of its area still shows up
// in the returned bounds.
juce::Rectangle<int> drawInto (juce::Rectangle<float> area, const juce::String& text, juce::Font font,
                               juce::Justification justification)
{
    juce::Image image (juce::Image::RGB, 400, 100, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    drawTrackedText (g, text, area, font, justification);
    return inkBounds (image);
}
} // namespace

TEST (Typography, TrackedTextSitsInsideItsAreaAndShrinksToFit)
{
    const auto font = withKerning (serifFont (24.0f), 0.2f);
    const juce::Rectangle<float> area (50.0f, 20.0f, 300.0f, 40.0f);

    // Narrow text keeps its size and starts at the left edge; centred text is centred.
    const auto left = drawInto (area, "CORVANE", font, juce::Justification::centredLeft);
    ASSERT_FALSE (left.isEmpty());
    EXPECT_NEAR (left.getX(), 50, 3);
    EXPECT_TRUE (area.toNearestInt().contains (left));
    // The measured width leaves out the last glyph's tracking, 0.2 * 24 = 4.8 px, as the ink does.
    // What remains is side bearings and soft edges, which the tolerance covers.
    EXPECT_NEAR ((float) left.getWidth(), textWidth ("CORVANE", font), 4.0f);

    const auto centred = drawInto (area, "CORVANE", font, juce::Justification::centred);
    // The area's centre is 50 + 300 / 2 = 200. Counting the tracking after the last glyph would
    // move the ink 2.4 px to the left.
    EXPECT_NEAR (centred.getCentreX(), 200, 2);
    const auto right = drawInto (area, "CORVANE", font, juce::Justification::centredRight);
    EXPECT_NEAR (right.getRight(), 350, 3);

    // The vertical flags do not move the baseline.
    const auto top = drawInto (area, "CORVANE", font, juce::Justification::topLeft);
    const auto bottom = drawInto (area, "CORVANE", font, juce::Justification::bottomLeft);
    // The glyphs are the same in these drawings, so equal top or bottom rows mean an equal
    // baseline and can be compared exactly.
    EXPECT_EQ (top.getY(), left.getY());
    EXPECT_EQ (bottom.getBottom(), left.getBottom());

    // Text twice as wide as the area is drawn at half the height, inside the area.
    const float w = textWidth ("CORVANE", font);
    // Tracking is a fraction of the font height, so halving the height halves the gaps too and the
    // whole line fits half the width.
    const juce::Rectangle<float> narrow (50.0f, 20.0f, w * 0.5f, 40.0f);
    const auto shrunk = drawInto (narrow, "CORVANE", font, juce::Justification::centredLeft);
    // Rounding and antialiasing may cost a pixel at the left or right, but no slack is given above
    // or below.
    EXPECT_TRUE (narrow.toNearestInt().expanded (1, 0).contains (shrunk)) << shrunk.toString();
    EXPECT_NEAR ((float) shrunk.getHeight(), (float) left.getHeight() * 0.5f, 2.0f);
}
