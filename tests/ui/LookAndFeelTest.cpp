/*
 * Checks the look and feel by calling its methods directly, without a window. Slider layout, label
 * fonts and menu item sizes are compared as numbers, while knobs and menu items are painted into
 * transparent images whose pixels are then read. For the knob, paintKnob makes the image,
 * countPixels runs a predicate over it, and nearColour supplies the colour match. Expected colours
 * come from the palette, so a changed palette entry moves both sides of these comparisons
 * together.
 */
#include "UiTestSupport.h"

#include "ui/CorvaneLookAndFeel.h"
#include "ui/CorvaneParameterDisplay.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <gtest/gtest.h>

using namespace orl::corv;

TEST (LookAndFeel, SliderLayoutPutsTheTextBoxCentredAtTheBottom)
{
    struct Case
    {
        int w, h, tbW, tbH;
        juce::Rectangle<int> knob, box;
    };
    // The box is centred across the slider, (140 - 76) / 2 = 32, and the knob gets the height
    // above it, 123 - 20 = 103. When the slider is lower than the box, the box keeps its height
    // and is centred vertically, (12 - 20) / 2 = -4, so it sticks out at both ends.
    const Case cases[] {
        { 140, 123, 76, 20, { 0, 0, 140, 103 }, { 32, 103, 76, 20 } },
        { 60, 100, 80, 20, { 0, 0, 60, 80 }, { 0, 80, 60, 20 } },   // box narrowed to the slider
        { 140, 12, 76, 20, { 0, 0, 140, 0 }, { 32, -4, 76, 20 } },  // lower than its box: no knob left
    };
    CorvaneLookAndFeel lnf;
    for (const auto& c : cases)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        slider.setLookAndFeel (&lnf);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, c.tbW, c.tbH);
        slider.setSize (c.w, c.h);
        const auto layout = lnf.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.knob) << c.w << "x" << c.h;
        EXPECT_EQ (layout.textBoxBounds, c.box) << c.w << "x" << c.h;
        slider.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, SliderTextBoxIsTheParameterDisplayInTheSerifFace)
{
    CorvaneLookAndFeel lnf;
    juce::Slider slider;
    // The look and feel hands over a raw pointer that the caller owns, so the unique_ptr deletes
    // the label at the end of the test.
    std::unique_ptr<juce::Label> box (lnf.createSliderTextBox (slider));
    ASSERT_NE (dynamic_cast<CorvaneParameterDisplay*> (box.get()), nullptr);
    EXPECT_EQ (lnf.getLabelFont (*box).getTypefaceName(), serifFont (12.5f).getTypefaceName());
    EXPECT_FLOAT_EQ (lnf.getLabelFont (*box).getHeight(), 12.5f);

    // An ordinary label must keep the font it was given. The odd height of 31 shows that the 12.5
    // above belongs to the slider's text box and is not forced on other labels.
    juce::Label other;
    other.setFont (juce::Font (31.0f));
    EXPECT_FLOAT_EQ (lnf.getLabelFont (other).getHeight(), 31.0f);
}

TEST (LookAndFeel, PopupMenuItemSizes)
{
    struct Case
    {
        bool separator;
        int standardHeight, height, width;
    };
    CorvaneLookAndFeel lnf;
    // Measures the same word that is passed to the sizing call below, in the menu's own font, so
    // the expected widths hold for whichever typeface is installed.
    const auto textWidthAt = [&] (float height)
    {
        auto font = lnf.getPopupMenuFont();
        font.setHeight (height);
        return (int) std::ceil (font.getStringWidthFloat ("Hall"));
    };
    // An item's width is the text plus twice its height plus 16, using the height from before it
    // is raised to the minimum of 24. A standard height of 13 thus adds 26 + 16 and shrinks the
    // font to 13 / 1.3 = 10, yet the item comes out 24 high. With no standard height, 15 * 1.3 =
    // 19.5 rounds to 20. Separators skip the minimum: 40 gives 4.
    const Case cases[] {
        { true, 40, 4, 66 },
        { true, 0, 10, 66 },
        { false, 40, 40, textWidthAt (15.0f) + 80 + 16 },
        { false, 0, 24, textWidthAt (15.0f) + 2 * 20 + 16 },
        { false, 13, 24, textWidthAt (10.0f) + 26 + 16 },
    };
    for (const auto& c : cases)
    {
        // No expected size is 0, so a result the call leaves unset fails the comparison.
        int w = 0, h = 0;
        lnf.getIdealPopupMenuItemSize ("Hall", c.separator, c.standardHeight, w, h);
        EXPECT_EQ (h, c.height) << c.separator << " " << c.standardHeight;
        EXPECT_EQ (w, c.width) << c.separator << " " << c.standardHeight;
    }
}

namespace
{
// The image stays 140 x 140 whatever size the knob is given, so a knob without any area still has
// a canvas on which stray paint would be counted. The position goes straight to the drawing call;
// the slider's own value is not set.
juce::Image paintKnob (int width, int height, float position, bool enabled)
{
    CorvaneLookAndFeel lnf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setEnabled (enabled);
    juce::Image image (juce::Image::ARGB, 140, 140, true);
    juce::Graphics g (image);
    lnf.drawRotarySlider (g, 0, 0, width, height, position, -2.4f, 2.4f, slider);
    return image;
}

int countPixels (const juce::Image& image, std::function<bool (juce::Colour)> match)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += match (image.getPixelAt (x, y)) ? 1 : 0;
    return n;
}

// The alpha bound drops the half-transparent pixels along antialiased edges. The other channels
// may be off by at most 5, so an accent red of 201 accepts 196 to 206.
bool nearColour (juce::Colour pixel, juce::Colour expected)
{
    return pixel.getAlpha() > 0xF0 && std::abs (pixel.getRed() - expected.getRed()) < 6
        && std::abs (pixel.getGreen() - expected.getGreen()) < 6 && std::abs (pixel.getBlue() - expected.getBlue()) < 6;
}
} // namespace

TEST (LookAndFeel, KnobDrawing)
{
    const auto isAccent = [] (juce::Colour c)
    { return nearColour (c, palette::accent); };
    // Brightening lifts the track's red from 72 to about 102, far outside the tolerance of
    // nearColour, so pixels in the plain track colour are not counted as the disabled arc.
    const auto isDisabledArc = [] (juce::Colour c)
    { return nearColour (c, palette::track.brighter (0.2f)); };

    // A count of zero also shows that no other part of an enabled knob is painted in the solid
    // accent, so the count at 0.7 comes from the arc.
    EXPECT_EQ (countPixels (paintKnob (140, 140, 0.0f, true), isAccent), 0) << "no value arc at the minimum";
    EXPECT_GT (countPixels (paintKnob (140, 140, 0.7f, true), isAccent), 100);

    const auto disabled = paintKnob (140, 140, 0.7f, false);
    EXPECT_EQ (countPixels (disabled, isAccent), 0);
    EXPECT_GT (countPixels (disabled, isDisabledArc), 100);

    // Without room for a radius the knob draws nothing at all.
    for (auto [w, h] : { std::pair { 140, 0 }, std::pair { 0, 0 }, std::pair { 4, 140 } })
        EXPECT_EQ (countPixels (paintKnob (w, h, 0.7f, true), [] (juce::Colour c)
                                { return c.getAlpha() > 0; }),
                   0)
            << w << "x" << h;
}

TEST (LookAndFeel, PopupMenuSeparatorHighlightAndTickAtTheirPixels)
{
    CorvaneLookAndFeel lnf;
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    {
        // The inner scope ends the graphics context before any pixel is read. The two areas cover
        // rows 0 to 8 and 10 to 33, so one image serves both items.
        juce::Graphics g (image);
        lnf.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        lnf.drawPopupMenuItem (g, { 0, 10, 200, 24 }, false, true, true, true, false, "Hall", {}, nullptr, nullptr);
    }

    // Separator: one divider row, 10 px in from both ends, in the middle of the area.
    EXPECT_EQ (image.getPixelAt (10, 4), palette::divider);
    EXPECT_EQ (image.getPixelAt (189, 4), palette::divider);
    EXPECT_EQ (image.getPixelAt (9, 4).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (190, 4).getAlpha(), 0);
    // The rows above and below must stay empty: a divider placed between two pixel rows would be
    // smeared over both.
    EXPECT_EQ (image.getPixelAt (50, 3).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 5).getAlpha(), 0);

    // Highlight: accent at alpha 0x2E, 2 px in from both sides; the tick dot in accent at (9, 22).
    const auto highlight = palette::accent.withAlpha ((juce::uint8) 0x2E);
    // (colours read back from premultiplied pixels at so low an alpha are a few steps off)
    EXPECT_EQ (image.getPixelAt (2, 11).getAlpha(), 0x2E);
    // At alpha 46 of 255, one stored step of a channel is worth about 5.5 when read back, so
    // rounding alone can shift a channel by about 3.
    EXPECT_LE (corvane::uitest::channelDistance (image.getPixelAt (2, 11), highlight), 4);
    EXPECT_LE (corvane::uitest::channelDistance (image.getPixelAt (197, 33), highlight), 4);
    EXPECT_EQ (image.getPixelAt (1, 11).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (198, 11).getAlpha(), 0);
    EXPECT_LE (corvane::uitest::channelDistance (image.getPixelAt (9, 22), palette::accent), 2);
}
