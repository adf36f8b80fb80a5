#include "RhythmShapes.h"
#include "ThrenbyProcessor.h"
#include "ThrenbyVisualiser.h"
#include "support/SnapshotFile.h"
#include "support/TempHome.h"
#include "support/VisualiserTestSupport.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::test::setParameter;

namespace
{
constexpr int stripWidth = 768, stripHeight = 82;
// The plot frame on 768 x 82: 10 % margins left and right, 12 px above, 8 px below.
constexpr float left = 76.8f, right = 691.2f, top = 12.0f, bottom = 74.0f, mid = 43.0f;
constexpr float plotW = right - left, plotH = bottom - top;

struct ThrenbyVisualiserTest : ::testing::Test
{
    corvane::test::TempHome home;
    threnby::ThrenbyProcessor processor;
    double phase = 0.0, rate = 1.0;
    threnby::ThrenbyVisualiser visualiser { [this]
                                            { return processor.snapshotParameters(); }, [this]
                                            { return phase; },
                                            [this]
                                            { return rate; } };

    juce::Image picture() { return orl::test::drawPicture (visualiser, stripWidth, stripHeight); }
};

/** Counts pixels of a column band that are clearly drawn (alpha above a threshold). */
int drawnPixels (const juce::Image& image, int x0, int x1, int y0, int y1, int threshold = 40)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            count += image.getPixelAt (x, y).getAlpha() > threshold ? 1 : 0;
    return count;
}

using orl::test::mixed;
} // namespace

TEST_F (ThrenbyVisualiserTest, CacheKeyAtTheDefaultsAndAlwaysAnimated)
{
    // Breath (0), depth 50 %, shape 50 %, swing 0 %, phase 0°, rate 1 Hz, sync off, division 1/4 (2).
    EXPECT_EQ (visualiser.cacheKey(), mixed ({ 0, 50000, 50000, 0, 0, 1000, 0, 2000 }));
    EXPECT_TRUE (visualiser.isAnimated());

    const auto key = visualiser.cacheKey();
    for (auto* id : { "output", "mix", "width" })
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.1f : 0.9f);
        EXPECT_EQ (visualiser.cacheKey(), key) << id;
    }
    setParameter (processor.apvts, "swing", 0.001f); // a thousandth of a per cent: below the key's grain
    EXPECT_EQ (visualiser.cacheKey(), key);
    setParameter (processor.apvts, "rate", 1.5f);
    EXPECT_NE (visualiser.cacheKey(), key);
}

TEST_F (ThrenbyVisualiserTest, LabelTexts)
{
    EXPECT_EQ (visualiser.labelText(), "1.00 HZ");
    setParameter (processor.apvts, "rate", 12.5f);
    EXPECT_EQ (visualiser.labelText(), "12.50 HZ"); // always two decimals
    setParameter (processor.apvts, "sync", 1.0f);
    setParameter (processor.apvts, "division", 2.0f);
    EXPECT_EQ (visualiser.labelText(), "1/4  SYNC");
    setParameter (processor.apvts, "division", 10.0f);
    EXPECT_EQ (visualiser.labelText(), "1/8 T  SYNC");
}

TEST_F (ThrenbyVisualiserTest, RightCurveOnlyWhenTheChannelsDiffer)
{
    // Breath with no phase offset: both channels are one curve.
    const auto same = picture();
    setParameter (processor.apvts, "phase", 90.0f);
    const auto offset = picture();
    EXPECT_FALSE (orl::test::sameImages (same, offset));
    // At a quarter of the plot the left curve (phase 0.5) and the right one (a quarter cycle on)
    // lie at different heights: the offset picture has a second line in that column.
    const float x = left + plotW * 0.25f;
    const auto g0 = threnby::modeGains (0, 0.5, 0.5f, 0.5f, 0.0f, 90.0f, 0.0015f);
    ASSERT_GT (std::abs (g0.gainL - g0.gainR), 0.2f);
    const float yRight = bottom - g0.gainR * plotH;
    EXPECT_GT (orl::test::brightestNear (offset, x, yRight, 1).getAlpha(), 100);
    EXPECT_LT (orl::test::brightestNear (same, x, yRight, 1).getAlpha(), 100);
}

TEST_F (ThrenbyVisualiserTest, DepthZeroDrawsFlatLines)
{
    setParameter (processor.apvts, "depth", 0.0f);
    // Breath: gain 1 all along, a flat line at the top of the plot.
    auto image = picture();
    for (float x : { left + 40.0f, left + plotW * 0.6f })
        EXPECT_GT (orl::test::brightestNear (image, x, top, 1).getAlpha(), 180) << x;

    // Tide: two flat lines at 1/sqrt 2 of the half height above and below the centre line.
    setParameter (processor.apvts, "mode", 1.0f);
    image = picture();
    const float offset = plotH * 0.5f / std::sqrt (2.0f); // a gain of 1 on the Tide scale
    for (float x : { left + 40.0f, left + plotW * 0.6f })
    {
        EXPECT_GT (orl::test::brightestNear (image, x, mid - offset, 1).getAlpha(), 180) << x;
        EXPECT_GT (orl::test::brightestNear (image, x, mid + offset, 1).getAlpha(), 150) << x;
    }
}

TEST_F (ThrenbyVisualiserTest, TideMarksItsChannels)
{
    const auto breath = picture();
    setParameter (processor.apvts, "mode", 1.0f);
    const auto tide = picture();
    corvane::test::writeSnapshot (tide, "threnby-tide-strip");
    // "L" and "R" in (left - 22, top, 12, 14) and (left - 22, bottom - 14, 12, 14).
    const int lx = (int) (left - 22.0f);
    EXPECT_GT (drawnPixels (tide, lx, lx + 11, (int) top, (int) top + 13), 3);
    EXPECT_GT (drawnPixels (tide, lx, lx + 11, (int) bottom - 14, (int) bottom - 1), 3);
    EXPECT_EQ (drawnPixels (breath, lx, lx + 11, (int) top, (int) top + 13, 0), 0);
    // Below the floor glow's band at the plot's bottom.
    EXPECT_EQ (drawnPixels (breath, lx, lx + 11, (int) bottom - 14, (int) bottom - 5, 0), 0);
}

TEST_F (ThrenbyVisualiserTest, PlayheadSitsOnTheLeftCurveAtThePublishedPhase)
{
    for (double p : { 0.3, 1.25 })
    {
        phase = p;
        const auto image = picture();
        const float hx = left + (float) (p * 0.5) * plotW;
        const auto g = threnby::modeGains (0, p, 0.5f, 0.5f, 0.0f, 0.0f, 0.0015f);
        const float hy = bottom - g.gainL * plotH;
        // The dot's centre is opaque text colour.
        const auto dot = image.getPixelAt (juce::roundToInt (hx - 0.5f), juce::roundToInt (hy - 0.5f));
        EXPECT_LE (orl::test::colourDistance (dot, orl::corv::palette::text), 40) << p;
    }
}
