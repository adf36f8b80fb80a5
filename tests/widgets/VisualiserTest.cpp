#include "support/ScreenWindow.h"
#include "Snapshot.h"

#include "ui/CorvaneVisualiser.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace orl::corv;
using corvane::test::ScreenWindow;

/** A visualiser whose key and animation the test sets; it counts paints and picture draws. */
class TestVisualiser : public CorvaneVisualiser
{
public:
    std::uint64_t cacheKey() const override { return key; }
    bool isAnimated() const override { return animated; }

    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double seconds) override
    {
        ++draws;
        // The scale of the context being drawn into. For a still picture this is the cache's own
        // density, which may differ from the display's.
        drawScales.push_back (g.getInternalContext().getPhysicalPixelScaleFactor());
        drawSeconds.push_back (seconds);
        drawBounds = bounds;
        g.setColour (palette::accent);
        // Fills only the middle half of the width and the lower half of the height: for 200 x 60
        // that is x 50 to 150 and y 30 to 60. The rest stays untouched, so tests can see whether
        // the backdrop shows through.
        g.fillRect (bounds.reduced (bounds.getWidth() * 0.25f, 0.0f).withTrimmedTop (bounds.getHeight() * 0.5f));
    }

    void paint (juce::Graphics& g) override
    {
        // Counted before the base class runs, so paints served from the cache are included.
        ++paints;
        CorvaneVisualiser::paint (g);
    }

    std::uint64_t key = 7;
    bool animated = false;
    int draws = 0;
    int paints = 0;
    std::vector<float> drawScales;
    std::vector<double> drawSeconds;
    juce::Rectangle<float> drawBounds;
};

TEST (CorvaneVisualiser, StillPictureIsDrawnOnceAndRedrawnOnKeySizeOrScale)
{
    TestVisualiser vis;
    vis.setSize (200, 60);
    // Both start as true, so the checks below pass only if the call really writes false.
    bool self = true, children = true;
    vis.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    for (int i = 0; i < 20; ++i)
        corvane::test::render (vis);
    EXPECT_EQ (vis.draws, 1);
    EXPECT_EQ (vis.drawBounds, juce::Rectangle<float> (0.0f, 0.0f, 200.0f, 60.0f));

    // The first render after the change must draw again and the second must reuse that result, so
    // two renders add one draw. The scale change below follows the same pattern.
    vis.key = 8;
    corvane::test::render (vis);
    corvane::test::render (vis);
    EXPECT_EQ (vis.draws, 2);

    corvane::test::render (vis, 2.0f);
    corvane::test::render (vis, 2.0f);
    EXPECT_EQ (vis.draws, 3);
    EXPECT_FLOAT_EQ (vis.drawScales.back(), 2.0f);

    vis.setSize (210, 60);
    corvane::test::render (vis, 2.0f);
    EXPECT_EQ (vis.draws, 4);

    // The cache's density follows the display scale, clamped to 1..4.
    corvane::test::render (vis, 6.0f);
    // The list grows only when the picture is drawn, so its last entry also shows that this scale
    // caused a redraw: 6 is limited to 4, and then 0.5 is raised to 1.
    EXPECT_FLOAT_EQ (vis.drawScales.back(), 4.0f);
    corvane::test::render (vis, 0.5f);
    EXPECT_FLOAT_EQ (vis.drawScales.back(), 1.0f);
    const auto drawsSoFar = vis.draws;
    corvane::test::render (vis, 0.75f); // clamps to the same scale as 0.5
    EXPECT_EQ (vis.draws, drawsSoFar);
}

TEST (CorvaneVisualiser, AnimatedPictureIsDrawnOnEveryPaintWithTheClock)
{
    TestVisualiser vis;
    vis.setSize (200, 60);
    vis.animated = true;
    for (int i = 0; i < 5; ++i)
    {
        corvane::test::render (vis);
        // Keeps the frames apart, so the first and last recorded times differ by several
        // milliseconds.
        juce::Thread::sleep (2);
    }
    EXPECT_EQ (vis.draws, 5);
    EXPECT_GT (vis.drawSeconds.back(), vis.drawSeconds.front());
    // The time passed to the drawing is JUCE's high resolution counter in seconds. The wide
    // tolerance allows for a slow machine between the last paint and this reading.
    EXPECT_NEAR (vis.drawSeconds.back(), juce::Time::getMillisecondCounterHiRes() * 0.001, 1.0);
}

TEST (CorvaneVisualiser, StillAndAnimatedPicturesLookTheSameOverTheBackdrop)
{
    TestVisualiser still, moving;
    moving.animated = true;
    for (auto* vis : { &still, &moving })
        vis->setSize (200, 60);

    // Painted over an opaque backdrop, the cached picture leaves it visible where it draws nothing.
    const auto over = [] (TestVisualiser& vis, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (60 * scale), true);
        juce::Graphics g (image);
        // Filled before the scale is applied, so the backdrop covers the whole image in either
        // case.
        g.fillAll (palette::background);
        g.addTransform (juce::AffineTransform::scale (scale));
        vis.paintEntireComponent (g, false);
        return image;
    };

    for (float scale : { 1.0f, 2.0f })
    {
        const auto a = over (still, scale);
        const auto b = over (moving, scale);
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        // Counting first gives one failure per scale with the number of wrong pixels, instead of
        // thousands of separate failures.
        EXPECT_EQ (differing, 0) << "at scale " << scale;
        // This pixel lies outside the filled bar, so it must keep the backdrop's colour. Without
        // this check, two pictures that both hid the backdrop would still count as equal.
        EXPECT_EQ (a.getPixelAt (2, 2), palette::background);
    }
}

TEST (CorvaneVisualiser, TimerRepaintsOnlyWhatChanged)
{
    TestVisualiser vis;
    vis.setSize (200, 60);
    ScreenWindow window (vis);
    ASSERT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > 0; }));
    ScreenWindow::pump (100);
    ASSERT_TRUE (vis.isShowing());
    EXPECT_GE (vis.paints, 1);
    EXPECT_EQ (vis.draws, 1);

    // A fixed key: the timer issues no repaint.
    auto paints = vis.paints;
    ScreenWindow::pump (400);
    EXPECT_EQ (vis.paints, paints);
    EXPECT_EQ (vis.draws, 1);

    // A key change repaints and redraws once, on the next tick.
    vis.key = 99;
    EXPECT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.draws > 1; }));
    ScreenWindow::pump (100);
    EXPECT_EQ (vis.draws, 2);
    paints = vis.paints;
    ScreenWindow::pump (300);
    EXPECT_EQ (vis.paints, paints);

    // Animated: a frame on every tick.
    vis.animated = true;
    const auto drawsBefore = vis.draws;
    ScreenWindow::pump (660); // 20 ticks; a loaded machine may run fewer
    EXPECT_GE (vis.draws - drawsBefore, 6);
    EXPECT_EQ (vis.paints - paints, vis.draws - drawsBefore);

    // Stopping on the unchanged key puts the still picture back once (from its cache), then rests.
    vis.animated = false;
    paints = vis.paints;
    const auto drawsWhenStopped = vis.draws;
    EXPECT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > paints; }));
    ScreenWindow::pump (100);
    EXPECT_EQ (vis.paints - paints, 1);
    EXPECT_EQ (vis.draws, drawsWhenStopped);
    paints = vis.paints;
    ScreenWindow::pump (300);
    EXPECT_EQ (vis.paints, paints);

    // Hidden, an animated strip is not repainted.
    vis.animated = true;
    vis.setVisible (false);
    paints = vis.paints;
    ScreenWindow::pump (300);
    EXPECT_EQ (vis.paints, paints);
    vis.setVisible (true);
    EXPECT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > paints + 2; }));
}

TEST (CorvaneVisualiser, AfterAClippedPaintOneFullRepaintCatchesUpAndTheStripRests)
{
    // A sibling overlapping the strip's top rows, as the preset bar does in the editors.
    juce::Component parent;
    parent.setSize (200, 60);
    TestVisualiser vis;
    vis.setBounds (0, 0, 200, 60);
    struct : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (palette::panel); }
    } sibling;
    sibling.setBounds (120, 0, 60, 12);
    parent.addAndMakeVisible (vis);
    parent.addAndMakeVisible (sibling);
    ScreenWindow window (parent);
    ASSERT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > 0; }));
    ScreenWindow::pump (100);

    // The key changes and the sibling repaints before the strip's timer looks: the new picture
    // is drawn by a paint clipped to the sibling's rows.
    vis.stopTimer();
    vis.key = 42;
    const auto draws = vis.draws;
    const auto paints = vis.paints;
    sibling.repaint();
    ASSERT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > paints; }));
    ScreenWindow::pump (50);
    ASSERT_EQ (vis.paints, paints + 1);
    ASSERT_EQ (vis.draws, draws + 1);

    // The timer then repaints the whole strip once, from the cache, and nothing more.
    vis.startTimer (CorvaneVisualiser::timerIntervalMs);
    EXPECT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return vis.paints > paints + 1; }));
    ScreenWindow::pump (100);
    EXPECT_EQ (vis.paints, paints + 2);
    ScreenWindow::pump (400);
    EXPECT_EQ (vis.paints, paints + 2) << "a still strip kept repainting after it caught up";
    EXPECT_EQ (vis.draws, draws + 1);
}

TEST (GlowDrawing, StrokeGlowLayersTwoGlowsUnderTheLine)
{
    juce::Path line;
    line.startNewSubPath (10.0f, 30.0f);
    line.lineTo (190.0f, 30.0f);

    const auto draw = [&] (auto&& paint)
    {
        juce::Image image (juce::Image::ARGB, 200, 60, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    };

    const auto glowing = draw ([&] (juce::Graphics& g)
                               { strokeGlow (g, line, palette::accentBright, 2.0f, 1.0f); });
    const auto bare = draw ([&] (juce::Graphics& g)
                            { strokeGlow (g, line, palette::accentBright, 2.0f, 0.0f); });
    const auto core = draw ([&] (juce::Graphics& g)
                            {
        g.setColour (palette::accentBright);
        g.strokePath (line, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)); });

    // Intensity 0: only the line itself.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (bare.getPixelAt (x, y), core.getPixelAt (x, y)) << x << ", " << y;

    // The wide glow (7 x width = 14) reaches 6 px from the line; its alpha is 0.07 of the colour's.
    EXPECT_EQ (core.getPixelAt (100, 24).getAlpha(), 0);
    EXPECT_EQ (glowing.getPixelAt (100, 24).getAlpha(), juce::roundToInt (255 * 0.07f));
    // Inside the middle glow (3 x width = 6): both glows together.
    const auto both = glowing.getPixelAt (100, 28).getAlpha();
    EXPECT_GT (both, glowing.getPixelAt (100, 24).getAlpha());

    juce::Path empty;
    const auto nothing = draw ([&] (juce::Graphics& g)
                               { strokeGlow (g, empty, palette::accent, 2.0f, 1.0f); });
    EXPECT_EQ (corvane::test::maxAlpha (nothing, { 0, 0, 200, 60 }), 0);

    corvane::test::writeSnapshot (glowing, "stroke-glow");
}

TEST (GlowDrawing, FloorGlowPeaksAtTwelvePercentAndFadesToBothEnds)
{
    const auto draw = [] (float strength)
    {
        juce::Image image (juce::Image::ARGB, 500, 20, true);
        juce::Graphics g (image);
        // A line at y 10.5 runs through the middle of pixel row 10, which is the row scanned
        // below.
        drawFloorGlow (g, { 0.0f, 0.0f, 500.0f, 20.0f }, 10.5f, strength);
        return image;
    };

    EXPECT_EQ (corvane::test::maxAlpha (draw (0.0f), { 0, 0, 500, 20 }), 0);

    const auto image = draw (1.0f);
    // Scans for the brightest column; 12 percent of 500 is 60. Where neighbours share the same
    // rounded alpha the leftmost wins, so the check allows 2 px.
    int peakX = 0, peak = 0;
    for (int x = 0; x < 500; ++x)
        if (image.getPixelAt (x, 10).getAlpha() > peak)
        {
            peak = image.getPixelAt (x, 10).getAlpha();
            peakX = x;
        }
    EXPECT_NEAR (peakX, 60, 2);
    EXPECT_LE (image.getPixelAt (0, 10).getAlpha(), 2);
    EXPECT_LE (image.getPixelAt (499, 10).getAlpha(), 2);
    // The soft band reaches 4 px each side of the line, and no further.
    EXPECT_GT (image.getPixelAt (60, 6).getAlpha(), 0);
    // The band runs from y 6.5 to 14.5. Row 6 is half covered and row 13 fully, while rows 5 and
    // 15 lie just outside.
    EXPECT_GT (image.getPixelAt (60, 13).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (60, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (60, 15).getAlpha(), 0);

    corvane::test::writeSnapshot (image, "floor-glow");
}
} // namespace
