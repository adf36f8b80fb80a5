/*
 * Draws the visualiser without an editor and checks its cache key and its pixels. The visualiser
 * pulls its settings from a processor through the function it is given, so a test sets a parameter
 * and then asks for the key or the picture directly. Expected positions come from a separate
 * statement of the time axis in timeToX.
 */
#include "OrvoltProcessor.h"
#include "OrvoltVisualiser.h"
#include "support/VisualiserTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::test::setParameter;

namespace
{
constexpr int stripWidth = 768, stripHeight = 116;
// In pixels: floor at 102.08, plot height 97.44, and a time axis from 92.16 to 714.24.
constexpr float floorY = 0.88f * stripHeight, plotHeight = 0.84f * stripHeight;
constexpr float x0 = 0.12f * stripWidth, x1 = 0.93f * stripWidth;

// The log time axis, worked from its rule: 12 s after the pre-delay, shifted right by up to 40 px.
float timeToX (float t, float preDelay)
{
    // At t = preDelay the logarithm is 0 and the result is x0 + shift; 12 s later 20 * 12 = 240
    // makes the ratio 1 and the result x1. A pre-delay of 100 ms shifts by 20 px, and 200 ms or
    // more by 40.
    const float shift = 40.0f * std::min (preDelay / 0.2f, 1.0f);
    return x0 + (x1 - x0 - shift) * std::log1p (20.0f * std::max (t - preDelay, 0.0f)) / std::log1p (240.0f) + shift;
}
/** The provider the editor binds: the processor's own parameter snapshot. */
auto snapshotOf (const orvolt::OrvoltProcessor& processor)
{
    // Captures by reference, so the processor has to outlive the visualiser; the tests declare it
    // first, which destroys it last.
    return [&processor]
    { return processor.snapshotParameters(); };
}
} // namespace

TEST (OrvoltVisualiser, KeyCoversTheSixDrawnParametersAndNeverAnimates)
{
    orvolt::OrvoltProcessor processor;
    orvolt::OrvoltVisualiser visualiser (snapshotOf (processor));
    // Hall, 55 %, 5 s, 65 %, 25 ms, 75 % enter as 1000, 55000, 5000, 65000, 25000, 75000.
    EXPECT_EQ (visualiser.cacheKey(), 0xda01c194f8c006abull);
    EXPECT_FALSE (visualiser.isAnimated());

    const auto key = visualiser.cacheKey();
    // Mix, width and output are not drawn, so changing them must leave the key as it was.
    setParameter (processor.apvts, "mix", 80.0f);
    setParameter (processor.apvts, "width", 20.0f);
    setParameter (processor.apvts, "output", -6.0f);
    EXPECT_EQ (visualiser.cacheKey(), key);

    for (auto [id, value] : {
             std::pair { "mode", 2.0f },
             { "size", 56.0f },
             { "decay", 3.1f },
             { "darkness", 64.0f },
             { "predelay", 26.0f },
             { "diffusion", 74.0f },
         })
    {
        // A fresh processor per entry means that one parameter alone differs from the defaults,
        // and no earlier change can account for the new key.
        orvolt::OrvoltProcessor fresh;
        orvolt::OrvoltVisualiser changed (snapshotOf (fresh));
        setParameter (fresh.apvts, id, value);
        EXPECT_NE (changed.cacheKey(), key) << id;
        EXPECT_FALSE (changed.isAnimated()) << id;
    }
}

TEST (OrvoltVisualiser, SameSettingsDrawTheSamePicture)
{
    orvolt::OrvoltProcessor processor;
    orvolt::OrvoltVisualiser visualiser (snapshotOf (processor));
    // The last argument differs between the calls (0, 5 and 9), so the match at the end also shows
    // that it does not affect the picture.
    const auto first = orl::test::drawPicture (visualiser, stripWidth, stripHeight, 0.0);
    setParameter (processor.apvts, "mode", 0.0f);
    const auto other = orl::test::drawPicture (visualiser, stripWidth, stripHeight, 5.0);
    EXPECT_FALSE (orl::test::sameImages (first, other));
    // Mode 1 is the default, so this returns to the settings of the first picture.
    setParameter (processor.apvts, "mode", 1.0f);
    EXPECT_TRUE (orl::test::sameImages (first, orl::test::drawPicture (visualiser, stripWidth, stripHeight, 9.0)));
}

TEST (OrvoltVisualiser, FirstReflectionStandsAtThePreDelay)
{
    struct Case
    {
        float mode, preDelayMs;
        bool fullHeight;
    };
    for (auto c : { Case { 1, 0, true }, Case { 0, 25, true }, Case { 1, 200, true }, Case { 2, 100, false } })
    {
        orvolt::OrvoltProcessor processor;
        orvolt::OrvoltVisualiser visualiser (snapshotOf (processor));
        setParameter (processor.apvts, "mode", c.mode);
        setParameter (processor.apvts, "predelay", c.preDelayMs);
        const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight);

        const float preDelay = c.preDelayMs * 0.001f;
        // Half a millisecond past the onset lies about 1.1 px to its right, within the 1.5 px
        // allowed below.
        const float xs = timeToX (preDelay + 0.0005f, preDelay);
        if (c.preDelayMs == 0)
            EXPECT_NEAR (xs, x0, 1.5f);
        if (c.preDelayMs >= 200)
            EXPECT_NEAR (xs, x0 + 40.0f, 1.5f);

        // Bright at the floor, whatever the voicing.
        const auto atFloor = orl::test::brightestNear (image, xs, floorY - 2.0f, 0);
        EXPECT_GT (atFloor.getAlpha(), 150) << c.mode << " " << c.preDelayMs;
        // Nothing left of the onset but the floor glow and the halo.
        EXPECT_LT (image.getPixelAt ((int) xs - 12, (int) (floorY - 0.5f * plotHeight)).getAlpha(), 40);

        // Full height everywhere but in the Void, where the first spike reaches 0.3 of it.
        const auto high = image.getPixelAt (juce::roundToInt (xs), juce::roundToInt (floorY - 0.5f * plotHeight));
        // The sample sits at half the plot height, near y = 53. A spike of 0.3 height ends near y
        // = 73, so it stays below that point while a full one crosses it.
        if (c.fullHeight)
            EXPECT_GT (high.getAlpha(), 70) << c.mode << " " << c.preDelayMs;
        else
            EXPECT_LT (high.getAlpha(), 70) << c.mode << " " << c.preDelayMs;
    }
}
