/*
 * Tests the shared editor shell through a small editor made of coloured blocks: when it lays out,
 * what it draws for each product, when it renders its backdrop again, how it follows the host's
 * scale and how it lets go of its children. The products table supplies the style handed to the
 * shell and also the values expected in the picture. An editor does no layout until setEditorSize
 * is called, after which layoutBody places the blocks in the shared rectangles. Most pixel checks
 * compare a snapshot with the same backdrop rendered alone, so that a difference is something
 * drawn on top of it.
 */
#include "UiTestSupport.h"

#include "ui/CorvaneBackground.h"
#include "ui/CorvaneEditor.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orl::corv;
using corvane::uitest::channelDistance;
using corvane::uitest::differingArea;
using corvane::uitest::snapshot;
using corvane::uitest::UiTestProcessor;
using corvane::uitest::writeSnapshot;

namespace
{
/** Fills a rectangle in one colour, as a stand-in for a widget. */
struct Block : juce::Component
{
    explicit Block (juce::Colour c) : colour (c) {}
    // A flat fill lets the tests compare single pixels with the colour for equality.
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour;
};

/** Paints something different for every editor, as a live visualiser does. */
struct Scribble : juce::Component
{
    explicit Scribble (int s) : seed (s) {}
    void paint (juce::Graphics& g) override
    {
        // Seeded again at each paint, so one seed gives the same picture every time and two seeds
        // give different ones. The test that compares two editors depends on both.
        juce::Random random (seed);
        for (int i = 0; i < 40; ++i)
        {
            g.setColour (palette::accent.withAlpha (random.nextFloat()));
            // A square can start on the last pixel and reach 5 px past the edge. JUCE clips
            // painting to the component's bounds, so the scribble still stays inside its band.
            g.fillRect (random.nextInt (getWidth()), random.nextInt (getHeight()), 6, 6);
        }
    }
    int seed;
};

struct Product
{
    const char* title;
    const char* subtitle;
    int variant;
    // The x positions of the vertical lines in the header, each 1 px wide.
    std::vector<int> rules;
    // The room for title and subtitle in pixels. Text that starts at x 34 and is 194 wide ends at
    // 228, left of the mode selector at 242; Wendal's 433 ends at 467, left of the preset bar at
    // 481.
    float titleWidth;
};

const Product products[] {
    { "Tessard", "Saturation & Distortion", 4, { 464, 659 }, 194.0f },
    { "Orvolt", "Dark Atmospheric Reverb", 2, { 464, 659 }, 194.0f },
    { "Lumarch", "Atmospheric Memory Delay", 3, { 464, 659 }, 194.0f },
    { "Threnby", "Organic Rhythmic Modulation", 5, { 464, 659 }, 194.0f },
    { "Wendal", "Organic Modulation", 1, { 659 }, 433.0f },
};

/** The shell style each product's editor hands the shell: the values in the table. */
ShellStyle styleOf (const juce::String& title)
{
    for (const auto& product : products)
        if (title == product.title)
            return { product.variant, { product.rules.begin(), product.rules.end() }, product.titleWidth };
    // A title that is not in the table gets a value-initialised style instead of an error, so a
    // misspelt title shows up only in the checks that follow.
    return {};
}

/** An editor on the shell with a body of blocks in the shared rectangles. */
class TestEditor : public CorvaneEditor
{
public:
    TestEditor (UiTestProcessor& p, const juce::String& title, const juce::String& subtitle, int visualiserSeed = 1)
        : CorvaneEditor (p, title, subtitle, "1.0.0", styleOf (title)), visualiser (visualiserSeed)
    {
        addAndMakeVisible (presetBar);
        addAndMakeVisible (bypass);
        addAndMakeVisible (visualiser);
    }

    // Kept out of the constructor: setting the size leads to layoutBody, which places the blocks,
    // and LaysOutOnlyOnceTheSizeIsSet needs the state before that.
    void setEditorSize() { setSize (layout::editorWidth, layout::editorHeight); }

    int layoutCalls = 0;
    Block presetBar { palette::panel };
    Block bypass { palette::accentDeep };
    Scribble visualiser;

protected:
    void layoutBody() override
    {
        ++layoutCalls;
        presetBar.setBounds (layout::presetBar);
        bypass.setBounds (layout::bypass);
        visualiser.setBounds (layout::visualiser);
    }
};

// Draws the backdrop with no header, footer or body, at the editor's size, so its pixels line up
// one to one with those of an editor snapshot at scale 1.
juce::Image backdropAlone (int variant)
{
    CorvaneBackground background (variant);
    background.setSize (layout::editorWidth, layout::editorHeight);
    return snapshot (background);
}

// Pixels in `box` that stand out from the backdrop under them: text drawn there.
int inkPixels (const juce::Image& image, const juce::Image& under, juce::Rectangle<int> box)
{
    // Both images must have the same scale, as one pair of coordinates reads both. Right and
    // bottom are exclusive, and only a distance above 24 counts, so faint edges of glyphs are left
    // out.
    int n = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            n += channelDistance (image.getPixelAt (x, y), under.getPixelAt (x, y)) > 24 ? 1 : 0;
    return n;
}
} // namespace

TEST (EditorShell, LaysOutOnlyOnceTheSizeIsSet)
{
    UiTestProcessor processor;
    TestEditor editor (processor, "Tessard", "Saturation & Distortion");
    // Construction alone must place nothing: no call of layoutBody and an empty header.
    EXPECT_EQ (editor.layoutCalls, 0);
    EXPECT_TRUE (editor.getHeader().getBounds().isEmpty());
    EXPECT_EQ (&editor.getLookAndFeel(), &editor.getCorvaneLookAndFeel());

    editor.setEditorSize();
    EXPECT_EQ (editor.layoutCalls, 1);
    EXPECT_EQ (editor.getBackground().getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    EXPECT_EQ (editor.getHeader().getBounds(), juce::Rectangle<int> (0, 0, 768, 76));
    EXPECT_EQ (editor.getFooter().getBounds(), juce::Rectangle<int> (28, 483, 712, 22));
    // Index 0 is the back of the z-order. The backdrop must be painted first, or it would cover
    // the header, footer and body.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.getBackground()), 0);
}

TEST (EditorShell, KnobGridAndSharedRectangles)
{
    const int expected[] { 83, 238, 394, 550 };
    // expected has four entries, so it must grow along with layout::knobColumns, or this loop
    // would read past its end. The columns are 155, 156 and 156 px apart, so adding one
    // whole-number pitch to the first does not give the others.
    for (int i = 0; i < layout::knobColumns; ++i)
        EXPECT_EQ (layout::knobX (i), expected[i]) << i;
    EXPECT_EQ (layout::knob (2, 200), juce::Rectangle<int> (394, 200, 140, 123));

    // The shared rectangles as the editors are drawn, written out: every editor's layout test
    // compares with these constants, so they must be right themselves.
    EXPECT_EQ (layout::modeSelector, juce::Rectangle<int> (242, 39, 205, 24));
    EXPECT_EQ (layout::presetBar, juce::Rectangle<int> (481, 38, 161, 42));
    EXPECT_EQ (layout::bypass, juce::Rectangle<int> (677, 39, 62, 24));
    EXPECT_EQ (layout::visualiser, juce::Rectangle<int> (0, 76, 768, 116));
    EXPECT_EQ (layout::browser, juce::Rectangle<int> (14, 82, 740, 394));
    EXPECT_EQ (juce::Point<int> (layout::editorWidth, layout::editorHeight), juce::Point<int> (768, 512));
}

TEST (EditorShell, SnapshotsShowTheProductsHeaderFooterAndBodyAtTheirPixels)
{
    for (const auto& product : products)
    {
        SCOPED_TRACE (product.title);
        UiTestProcessor processor;
        TestEditor editor (processor, product.title, product.subtitle);
        editor.setEditorSize();
        EXPECT_EQ (editor.getBackground().getVariant(), product.variant);
        EXPECT_EQ (editor.getHeader().getTitleWidth(), product.titleWidth);

        const auto image = snapshot (editor);
        writeSnapshot (image, juce::String ("shell_") + product.title);
        // Rendered with the product's own variant, since the later checks measure the editor's
        // picture against exactly this one.
        const auto under = backdropAlone (product.variant);

        // Footer hairline: one opaque divider row across the footer, nothing beyond its ends.
        for (int x = 28; x < 740; ++x)
            ASSERT_EQ (image.getPixelAt (x, 483), palette::divider) << x;
        // The footer starts at x 28 and is 712 wide, so its last pixel is 739. Columns 27 and 740
        // are the first ones outside it and must show the bare backdrop.
        EXPECT_EQ (image.getPixelAt (27, 483), under.getPixelAt (27, 483));
        EXPECT_EQ (image.getPixelAt (740, 483), under.getPixelAt (740, 483));

        // Header rules: outline at alpha 0xB2 over the backdrop, 1 px wide, rows 40 to 62; none elsewhere.
        for (int x : { 463, 464, 465, 658, 659, 660 })
        {
            // Each possible line is tested together with the columns on both sides, which proves
            // the width of 1 px. Wendal lists only 659, so for it column 464 must stay empty.
            const bool rule = std::find (product.rules.begin(), product.rules.end(), x) != product.rules.end();
            for (int y : { 39, 40, 51, 62, 63 })
            {
                // Rows 39 and 63 lie just outside the line. Blending the outline over the bare
                // backdrop predicts the pixel, and the tolerance of 1 below allows for rounding in
                // the blend.
                const auto expected = (rule && y >= 40 && y <= 62)
                    ? under.getPixelAt (x, y).overlaidWith (palette::outline.withAlpha ((juce::uint8) 0xB2))
                    : under.getPixelAt (x, y);
                EXPECT_LE (channelDistance (image.getPixelAt (x, y), expected), 1) << x << "," << y;
            }
        }

        // The body's blocks fill exactly the preset bar and bypass rectangles.
        for (auto [area, colour] : { std::pair { layout::presetBar, palette::panel },
                                     std::pair { layout::bypass, palette::accentDeep } })
        {
            // getRight and getBottom lie one past the last pixel, hence the subtractions of 1 to
            // reach the corners inside the area.
            for (auto corner : { area.getTopLeft(), area.getTopRight() - juce::Point<int> (1, 0),
                                 area.getBottomLeft() - juce::Point<int> (0, 1), area.getBottomRight() - juce::Point<int> (1, 1) })
                EXPECT_EQ (image.getPixelAt (corner.x, corner.y), colour) << area.toString();
            // One step further out the colour must have ended, so a block that is too large fails
            // here although its corners match.
            EXPECT_NE (image.getPixelAt (area.getX() - 1, area.getY()), colour);
            EXPECT_NE (image.getPixelAt (area.getRight(), area.getY()), colour);
            EXPECT_NE (image.getPixelAt (area.getX(), area.getBottom()), colour);
        }

        // Brand, title, subtitle and version are drawn inside their boxes, nothing beyond the title's bound.
        EXPECT_GT (inkPixels (image, under, { 34, 10, 200, 16 }), 20);
        // The ink counts are loose lower limits, because the exact number of pixels depends on how
        // the glyphs are rasterised. The checks for 0 below are exact.
        EXPECT_GT (inkPixels (image, under, { 33, 29, (int) product.titleWidth, 34 }), 200);
        EXPECT_GT (inkPixels (image, under, { 34, 61, (int) product.titleWidth, 13 }), 20);
        // The seven columns right after the title's bound, x 228 to 234 for a width of 194. Text
        // running past its bound would leave ink here.
        EXPECT_EQ (inkPixels (image, under, { 34 + (int) product.titleWidth, 26, 7, 50 }), 0);
        EXPECT_EQ (inkPixels (image, under, { 28, 0, 5, 76 }), 0);
        EXPECT_GT (inkPixels (image, under, { 690, 486, 50, 19 }), 10);
        EXPECT_GT (inkPixels (image, under, { 28, 486, 140, 19 }), 20);
    }
}

TEST (EditorShell, TwoEditorsOfOneProductMatchOutsideTheVisualiserBand)
{
    UiTestProcessor processor;
    TestEditor first (processor, "Orvolt", "Dark Atmospheric Reverb", 1);
    TestEditor second (processor, "Orvolt", "Dark Atmospheric Reverb", 2);
    first.setEditorSize();
    second.setEditorSize();
    const auto a = snapshot (first);
    const auto b = snapshot (second);

    const auto band = layout::visualiser;
    // Shows that the two seeds really painted different pictures. Without this, the empty
    // differences outside the band would prove nothing.
    EXPECT_FALSE (differingArea (a, b, band).isEmpty());
    EXPECT_TRUE (differingArea (a, b, { 0, 0, 768, band.getY() }).isEmpty());
    // The band covers y 76 to 191, so this rectangle takes in the rows from 192 to 511.
    EXPECT_TRUE (differingArea (a, b, { 0, band.getBottom(), 768, 512 - band.getBottom() }).isEmpty());

    // Another product differs where its header and backdrop do.
    TestEditor other (processor, "Threnby", "Organic Rhythmic Modulation", 1);
    other.setEditorSize();
    // Both products have the same rules and title width, so what differs above the band is the
    // text and the backdrop variant.
    EXPECT_FALSE (differingArea (a, snapshot (other), { 0, 0, 768, band.getY() }).isEmpty());
}

TEST (EditorShell, RepaintsReuseTheBackdropUntilTheScaleChanges)
{
    UiTestProcessor processor;
    TestEditor editor (processor, "Lumarch", "Atmospheric Memory Delay");
    editor.setEditorSize();
    for (int i = 0; i < 3; ++i)
        snapshot (editor);
    // Three snapshots at one scale share a single render of the backdrop; a count of 3 would mean
    // that each repaint draws it again.
    EXPECT_EQ (editor.getBackground().getRenderCount(), 1);

    const auto large = snapshot (editor, 2.0f);
    writeSnapshot (large, "shell_Lumarch_x2");
    writeSnapshot (large.getClippedImage ({ 0, 0, 900, 170 }), "shell_Lumarch_x2_header_left");
    // The crops are in doubled pixels: y 940 is 470 at scale 1, and 940 + 84 = 1024 reaches the
    // bottom edge.
    writeSnapshot (large.getClippedImage ({ 0, 940, 1536, 84 }), "shell_Lumarch_x2_footer");
    writeSnapshot (large.getClippedImage ({ 0, 500, 500, 524 }), "shell_Lumarch_x2_sprig");
    EXPECT_EQ (large.getWidth(), 1536);
    // The new scale costs exactly one more render, and the cached image now has 768 * 2 = 1536
    // columns, so the larger picture is not an enlarged copy of the small one.
    EXPECT_EQ (editor.getBackground().getRenderCount(), 2);
    EXPECT_EQ (editor.getBackground().getCachedImage().getWidth(), 1536);
}

TEST (EditorShell, HostScaleMakesTheParentWrapTheScaledEditor)
{
    // Plays the part of the component that holds the editor in a plugin wrapper, and counts how
    // often it is resized.
    struct Parent : juce::Component
    {
        void resized() override { ++resizes; }
        int resizes = 0;
    };

    UiTestProcessor processor;
    Parent parent;
    parent.setBounds (10, 20, 768, 512);
    TestEditor editor (processor, "Wendal", "Organic Modulation");
    editor.setEditorSize();
    parent.addAndMakeVisible (editor);

    // The factor becomes a transform on the editor, whose own bounds stay at 768 x 512. The parent
    // grows to 768 * 1.5 = 1152 by 512 * 1.5 = 768 and keeps its position at 10, 20.
    editor.setScaleFactor (1.5f);
    EXPECT_EQ (parent.getBounds(), juce::Rectangle<int> (10, 20, 1152, 768));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    const int resizes = parent.resizes;

    // Setting the same factor again must not resize the parent, which the unchanged count shows.
    editor.setScaleFactor (1.5f);
    EXPECT_EQ (parent.getBounds(), juce::Rectangle<int> (10, 20, 1152, 768));
    EXPECT_EQ (parent.resizes, resizes);

    // A factor no display has is ignored rather than collapsing the window.
    for (float bad : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        // NaN compares false with every number, so a test like factor <= 0 would let it through,
        // and infinity is greater than 0. Both need a check of their own, and the last good factor
        // of 1.5 has to stay in force.
        editor.setScaleFactor (bad);
        EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (1.5f)) << bad;
        EXPECT_EQ (parent.getBounds(), juce::Rectangle<int> (10, 20, 1152, 768)) << bad;
    }

    // Without a parent there is nothing to wrap: the transform must still change, and the former
    // parent must keep its size.
    parent.removeChildComponent (&editor);
    editor.setScaleFactor (2.0f);
    EXPECT_EQ (parent.getBounds(), juce::Rectangle<int> (10, 20, 1152, 768));
    EXPECT_EQ (editor.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
}

TEST (EditorShell, DestroyingTheEditorDetachesItsLookAndFeelFromEveryChild)
{
    struct Watcher : juce::Component
    {
        void lookAndFeelChanged() override { ++changes; }
        int changes = 0;
    };

    UiTestProcessor processor;
    // Declared outside the inner scope, so it outlives the editor and can be examined after the
    // editor is destroyed.
    Watcher child;
    {
        TestEditor editor (processor, "Tessard", "Saturation & Distortion");
        editor.addAndMakeVisible (child);
        EXPECT_EQ (&child.getLookAndFeel(), &editor.getCorvaneLookAndFeel());
        // Starts the count again, so that only calls made during the editor's destruction are left
        // in it.
        child.changes = 0;
    }
    EXPECT_EQ (child.getParentComponent(), nullptr);
    // The child has no look and feel of its own and finds one through its parents. Once detached
    // it must arrive at the default, not at the object that was destroyed with the editor.
    EXPECT_EQ (&child.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    // A child that keeps colours or fonts from the look and feel has to be told that it has
    // changed. One call is enough, and more are accepted.
    EXPECT_GE (child.changes, 1);
}
