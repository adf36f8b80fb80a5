/*
 * Checks the picture drawn by TessardVisualiser, from the pure transfer curve up to rendered
 * pixels. The helpers rebuild the test wave and the strip's geometry independently, so a change to
 * either in the visualiser must be repeated here. Each visualiser reads its settings through a
 * callback onto a live processor, so a parameter set in a test shows up in the next key, animation
 * query or drawing.
 */
#include "TessardProcessor.h"
#include "TessardVisualiser.h"
#include "support/VisualiserTestSupport.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::test::setParameter;

namespace
{
constexpr int stripWidth = 768, stripHeight = 116;
constexpr float centreY = 0.52f * stripHeight, amplitude = 0.36f * stripHeight;

// Sample i of 400 steps covering two and a half cycles. The phase offsets make it non-zero at i =
// 0 (about 0.19), so only the envelope brings the ends of the drawn curve to the centre line.
float testWave (int i)
{
    const float phase = (float) i / 400.0f * 6.2831855f * 2.5f;
    return (0.32f * std::sin (2.0f * phase + 0.4f) + std::sin (phase) + 0.14f * std::sin (3.0f * phase + 1.1f)) / 1.3f;
}

// The curve keeps an 8 % margin on each side: i = 0 falls at x = 61.44 and i = 400 at 706.56.
float pointX (int i) { return 0.08f * stripWidth + (stripWidth - 0.16f * stripWidth) * (float) i / 400.0f; }
// The clamp matters at i = 400: pi rounded to float is slightly too large, its sine is a tiny
// negative number, and the square root would give NaN.
float envelope (int i) { return std::sqrt (std::max (std::sin (3.14159265f * (float) i / 400.0f), 0.0f)) * amplitude; }
} // namespace

TEST (TessardVisualiser, TransferCurvesAgainstHandWorkedValues)
{
    // Worked in double precision from the three curves and their drive laws.
    struct Case
    {
        int mode;
        float x, drive, texture, jitter, expected;
    };
    // Drive, texture and jitter are fractions here, while the processor's parameters are set in
    // percent. The first two rows differ in size as well as sign, because the mode 0 curve is not
    // symmetrical about zero.
    const Case cases[] = {
        { 0, 1.00f, 0.00f, 0.00f, 0.50f, 0.2058091f },
        { 0, -1.00f, 0.00f, 0.00f, 0.50f, -0.2128017f },
        { 0, 0.50f, 0.25f, 0.35f, 0.50f, 0.2356077f },
        { 1, 0.50f, 0.25f, 0.35f, 0.50f, 0.9514789f },
        { 1, -0.80f, 1.00f, 0.00f, 0.50f, -0.9884308f },
        { 2, 0.50f, 0.25f, 0.35f, 0.50f, 0.4872133f },
        { 2, -1.00f, 1.00f, 1.00f, 0.00f, -0.3915072f },
        { 2, 1.00f, 1.00f, 1.00f, 1.00f, -0.5100000f },
        { 2, 0.30f, 0.60f, 0.80f, 0.20f, -0.7956000f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tessard::TessardVisualiser::transferCurve (c.mode, c.x, c.drive, c.texture, c.jitter), c.expected, 2.0e-5f)
            << "mode " << c.mode << " x " << c.x;
    // Compared exactly: zero input must give zero output in all three modes, whatever offset a
    // curve uses inside.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_EQ (tessard::TessardVisualiser::transferCurve (mode, 0.0f, 0.5f, 0.5f, 0.5f), 0.0f) << mode;
}

TEST (TessardVisualiser, KeyAndAnimation)
{
    tessard::TessardProcessor processor;
    // The processor is captured by reference, so it is declared first and outlives the visualiser.
    tessard::TessardVisualiser visualiser ([&processor]
                                           { return processor.snapshotParameters(); });
    // Warm, 25 %, 35 %, 50 % enter as 0, 25000, 35000, 50000.
    EXPECT_EQ (visualiser.cacheKey(), 0x44c1ecc42a60f923ull);

    // Taken at the default settings. The changes in the loop below accumulate, and the key must
    // still equal this one after each.
    const auto key = visualiser.cacheKey();
    for (auto* id : { "tone", "body", "dynamics", "output" })
    {
        setParameter (processor.apvts, id, 10.0f);
        EXPECT_EQ (visualiser.cacheKey(), key) << id << " is not drawn";
    }
    setParameter (processor.apvts, "drive", 25.1f);
    EXPECT_NE (visualiser.cacheKey(), key) << "every 0.1 step of a percent changes the key";

    struct Case
    {
        float mode, texture;
        bool animated;
    };
    // Pins the threshold from both sides: in mode 2 a texture of 40 is still and 41 moves. Modes 0
    // and 1 stay still even at 100.
    for (auto c : { Case { 2, 41, true }, Case { 2, 40, false }, Case { 2, 100, true }, Case { 0, 100, false },
                    Case { 1, 100, false }, Case { 2, 0, false } })
    {
        setParameter (processor.apvts, "mode", c.mode);
        setParameter (processor.apvts, "texture", c.texture);
        EXPECT_EQ (visualiser.isAnimated(), c.animated) << "mode " << c.mode << " texture " << c.texture;
    }
}

TEST (TessardVisualiser, CurvesSitWhereTheirRulesPutThem)
{
    // Mix 0: the wet curve covers the dry one, so the bright line runs along the test wave.
    {
        tessard::TessardProcessor processor;
        tessard::TessardVisualiser visualiser ([&processor]
                                               { return processor.snapshotParameters(); });
        setParameter (processor.apvts, "mix", 0.0f);
        const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight);
        for (int i : { 30, 100, 170, 260, 350 })
        {
            // Image rows grow downwards, so the wave is subtracted. For i = 100 the wave is about
            // -0.28 and the envelope 35.1, which puts the point near x = 222.7, y = 70.3, below
            // the centre.
            const auto c = orl::test::brightestNear (image, pointX (i), centreY - testWave (i) * envelope (i));
            EXPECT_LT (orl::test::colourDistance (c, orl::corv::palette::accentBright), 40) << i;
        }
    }

    // Warm, drive 0, texture 0, mix 1: the point with the largest |output| lies on the envelope.
    {
        tessard::TessardProcessor processor;
        tessard::TessardVisualiser visualiser ([&processor]
                                               { return processor.snapshotParameters(); });
        setParameter (processor.apvts, "drive", 0.0f);
        setParameter (processor.apvts, "texture", 0.0f);
        setParameter (processor.apvts, "mix", 100.0f);
        // The search repeats the Warm curve over all 401 points to find where the drawn peak must
        // be. The output itself stays below a quarter, so the curve reaches the envelope only if
        // it is scaled by its own peak.
        int loudest = 0;
        float peak = 0.0f;
        for (int i = 0; i <= 400; ++i)
        {
            const float g = std::pow (10.0f, -3.0f / 20.0f) * 0.3f * testWave (i);
            // Subtracting tanh (0.08) keeps zero at zero, and the divisor is the slope of tanh at
            // 0.08, so small signals pass with a slope of 1.
            const float out = (std::tanh (0.08f + g) - std::tanh (0.08f)) / (1.0f - std::tanh (0.08f) * std::tanh (0.08f));
            if (std::abs (out) > peak)
            {
                peak = std::abs (out);
                loudest = i;
            }
        }
        const auto image = orl::test::drawPicture (visualiser, stripWidth, stripHeight);
        // The curve rises steadily through zero, so the output has the sign of the test wave and
        // copysign picks the right side of the centre line.
        const float y = centreY - std::copysign (envelope (loudest), testWave (loudest));
        EXPECT_LT (orl::test::colourDistance (orl::test::brightestNear (image, pointX (loudest), y),
                                              orl::corv::palette::accentBright),
                   40);
        // Both ends of the curve sit on the centre line.
        EXPECT_GT (orl::test::brightestNear (image, pointX (0), centreY).getAlpha(), 200);
        EXPECT_GT (orl::test::brightestNear (image, pointX (400), centreY).getAlpha(), 200);
    }
}

TEST (TessardVisualiser, BrokenJitterMovesOnlyWhenAnimated)
{
    tessard::TessardProcessor processor;
    tessard::TessardVisualiser visualiser ([&processor]
                                           { return processor.snapshotParameters(); });
    // A texture of 80 is above the animation threshold, so pictures at two different times must
    // differ.
    setParameter (processor.apvts, "mode", 2.0f);
    setParameter (processor.apvts, "mix", 100.0f);
    setParameter (processor.apvts, "texture", 80.0f);
    EXPECT_FALSE (orl::test::sameImages (orl::test::drawPicture (visualiser, stripWidth, stripHeight, 0.0),
                                         orl::test::drawPicture (visualiser, stripWidth, stripHeight, 1.5)));
    // Texture and mix keep their values, so the mode alone accounts for the picture standing
    // still.
    setParameter (processor.apvts, "mode", 0.0f);
    EXPECT_TRUE (orl::test::sameImages (orl::test::drawPicture (visualiser, stripWidth, stripHeight, 0.0),
                                        orl::test::drawPicture (visualiser, stripWidth, stripHeight, 1.5)));
}
