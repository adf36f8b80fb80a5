/*
 * Checks the visualiser's cache key and its drawn picture against wavePoint, which recomputes the
 * curve independently of the drawing code. The tests change a parameter, the visualiser reads it
 * through its snapshot callback, and the picture is drawn at a given time and sampled where
 * wavePoint says a wave must lie. The comparison holds only while the constants here match those
 * of the drawing, so a change to the curve must be made in both places.
 */
#include "WendalProcessor.h"
#include "WendalVisualiser.h"
#include "support/VisualiserTestSupport.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::test::setParameter;

namespace
{
// Used both for drawing the picture and for working out the expected points, so the two share one
// coordinate system.
constexpr int stripWidth = 768, stripHeight = 214;

// One point of wave k at step i, worked from the drawing rule with its mixed precision.
juce::Point<float> wavePoint (int k, int i, float rate, float depthPercent, double seconds)
{
    // Sign of the wave's spread: 0 for the centre wave, 1 for wave 1 and -1 for wave 2. With 0 the
    // depth terms below vanish, so the centre wave does not depend on depth.
    const int s = k == 2 ? -1 : (k == 1 ? 1 : 0);
    const double pi = 3.14159265358979323846;
    // Phase in radians. The speed grows with the square root of the rate: 2 Hz gives 1.414 * 0.33
    // + 0.04, about 0.51 turns a second.
    const double p = (std::sqrt ((double) rate) * 0.33 + 0.04) * seconds * 2.0 * pi;
    // The percentage is scaled in float and only then widened; scaling in double would give
    // slightly different values.
    const double d = (double) (depthPercent * 0.01f) * s;
    const double c = std::sin (2.1 * k + 0.55 * p) * d * 1.25;
    const double e = d * 0.18 * p;
    const float t = (float) i / 220.0f;
    // The curve spans x from 61.44 to 706.56, leaving 8 % of the width free on both sides.
    const float left = 0.08f * stripWidth, right = stripWidth - 0.08f * stripWidth;
    const float px = left + (right - left) * t;
    // The max matters at i = 220: the float pi is slightly above pi, so the sine comes out just
    // below zero, and pow of a negative base with exponent 0.9 is NaN.
    const float env = std::pow (std::max (std::sin (3.14159265f * t), 0.0f), 0.9f);
    const double m = t * 4.0 * pi + p + c;
    const double w = std::sin (m) + 0.22 * std::sin (2 * m + 0.6 + e) + 0.08 * std::sin (3.3 * m - 0.4 * p);
    const float centreY = 0.55f * stripHeight, a = 0.27f * stripHeight;
    return { px, centreY - env * a * (float) w / 1.25f * (1.0f + 0.06f * s) };
}
} // namespace

TEST (WendalVisualiser, KeyAtTheDefaultsAndAlwaysAnimated)
{
    wendal::WendalProcessor processor;
    // The callback holds a reference, so the processor is declared first and outlives the
    // visualiser. Later parameter changes are seen because the snapshot is taken on demand.
    wendal::WendalVisualiser visualiser ([&processor]
                                         { return processor.snapshotParameters(); });
    // 0.5 Hz, 30 %, 50 % enter as 500, 30000 and 50000.
    EXPECT_EQ (visualiser.cacheKey(), 0xdecf114a54329bddull);
    EXPECT_TRUE (visualiser.isAnimated());

    const auto key = visualiser.cacheKey();
    setParameter (processor.apvts, "output", -6.0f);
    EXPECT_EQ (visualiser.cacheKey(), key) << "output is not drawn";
    for (auto [id, value] : { std::pair { "rate", 0.501f }, { "depth", 30.1f }, { "mix", 50.1f } })
    {
        // A new processor for each pair keeps the other parameters at their defaults, so a
        // different key comes from this one value. The steps are small: 0.501 Hz enters as 501
        // instead of 500.
        wendal::WendalProcessor fresh;
        wendal::WendalVisualiser changed ([&fresh]
                                          { return fresh.snapshotParameters(); });
        setParameter (fresh.apvts, id, value);
        EXPECT_NE (changed.cacheKey(), key) << id;
    }

    for (auto [rate, depth, mix] : { std::tuple { 0.05f, 0.0f, 0.0f }, { 8.0f, 100.0f, 100.0f } })
    {
        setParameter (processor.apvts, "rate", rate);
        setParameter (processor.apvts, "depth", depth);
        setParameter (processor.apvts, "mix", mix);
        EXPECT_TRUE (visualiser.isAnimated()) << rate << " Hz";
    }
}

TEST (WendalVisualiser, CentreWaveIsTheBrightLineAndMovesWithTime)
{
    wendal::WendalProcessor processor;
    wendal::WendalVisualiser visualiser ([&processor]
                                         { return processor.snapshotParameters(); });
    setParameter (processor.apvts, "rate", 2.0f);

    for (double seconds : { 0.0, 0.7, 3.25 })
    {
        const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight, seconds);
        for (int i : { 40, 80, 110, 150, 180 })
        {
            const auto at = wavePoint (0, i, 2.0f, 30.0f, seconds);
            const auto c = orl::test::brightestNear (image, at.x, at.y);
            EXPECT_GT (c.getAlpha(), 200) << "t " << seconds << " i " << i;
            // Alpha was tested above, so it is made opaque here to compare the colour alone.
            EXPECT_LT (orl::test::colourDistance (c.withAlpha ((juce::uint8) 255), orl::corv::palette::accentBright), 40)
                << "t " << seconds << " i " << i;
        }
    }

    // The waves fade out to nothing at both ends of the strip; only the floor glow is there.
    const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight, 1.0);
    for (int y = 0; y < stripHeight; ++y)
    {
        // Skips rows 113 to 122, around the centre line at y = 117.7.
        if (std::abs ((float) y - 0.55f * stripHeight) < 5.0f)
            continue;
        // Columns 30 and 738 lie outside the curve's span of 61.44 to 706.56.
        EXPECT_EQ (image.getPixelAt (30, y).getAlpha(), 0) << y;
        EXPECT_EQ (image.getPixelAt (stripWidth - 30, y).getAlpha(), 0) << y;
    }
}

TEST (WendalVisualiser, DepthSpreadsTheOuterWavesAndMixBrightensThem)
{
    // At depth 0 the outer waves share the centre's phase; at 100 % they are pulled apart.
    const double seconds = 1.9;
    const int i = 55;
    for (float depth : { 0.0f, 100.0f })
    {
        const auto centre = wavePoint (0, i, 0.5f, depth, seconds);
        const auto outer = wavePoint (1, i, 0.5f, depth, seconds);
        const auto inner = wavePoint (2, i, 0.5f, depth, seconds);
        if (depth == 0.0f)
        {
            // With depth 0 all three waves have the same shape, leaving only the height factor 1 +
            // 0.06 * s. The division is sound at step 55, where the centre wave is about 12 px off
            // the centre line.
            EXPECT_NEAR ((outer.y - 0.55f * stripHeight) / (centre.y - 0.55f * stripHeight), 1.06f, 1.0e-4f);
            EXPECT_NEAR ((inner.y - 0.55f * stripHeight) / (centre.y - 0.55f * stripHeight), 0.94f, 1.0e-4f);
        }
        else
        {
            EXPECT_GT (std::abs (outer.y - centre.y), 10.0f);
        }
    }

    // Mix moves the outer waves' strength from 0.35 to 0.95: their core line gets brighter.
    int alphaAt[2] {};
    for (int n = 0; n < 2; ++n)
    {
        wendal::WendalProcessor processor;
        wendal::WendalVisualiser visualiser ([&processor]
                                             { return processor.snapshotParameters(); });
        setParameter (processor.apvts, "depth", 100.0f);
        setParameter (processor.apvts, "mix", n == 0 ? 0.0f : 100.0f);
        const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight, seconds);
        const auto at = wavePoint (1, 110, 0.5f, 100.0f, seconds);
        // The two lines must be well apart here, or the search for the brightest pixel could pick
        // up the centre wave, which would hide the effect of mix.
        ASSERT_GT (std::abs (at.y - wavePoint (0, 110, 0.5f, 100.0f, seconds).y), 8.0f);
        alphaAt[n] = orl::test::brightestNear (image, at.x, at.y).getAlpha();
    }
    EXPECT_GT (alphaAt[0], 60);
    // The margin of 60 asks for a clear rise in alpha between mix 0 and mix 100, not just a
    // rounding difference.
    EXPECT_GT (alphaAt[1], alphaAt[0] + 60);
}
