/*
 * Tests the last mixing step, which applies stereo width to the wet signal, blends it with the dry
 * one, applies the gain and fades to dry when bypassed. A frame is worked through run, which wraps
 * mixOutput, and one test compares it with a double-precision reference. The side low-pass is
 * state held by the caller, so it has to be passed from frame to frame and kept apart for each
 * stream.
 */
#include "dsp/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace orl::dsp;

namespace
{
struct Frame
{
    float left = 0.0f, right = 0.0f;
};

// The side argument is read and updated in place; the returned frame starts at zero on each call.
Frame run (float wetL, float wetR, float dryL, float dryR, float width, float mix, float gain, float active,
           float& side, float c = 0.02f, bool mono = false)
{
    Frame out;
    mixOutput (wetL, wetR, dryL, dryR, width, mix, gain, active, side, c, mono, out.left, out.right);
    return out;
}

// The same stage in double precision, written from the definition of the laws.
Frame reference (double wetL, double wetR, double dryL, double dryR, double width, double mix, double gain,
                 double active, double& side, double c)
{
    const double mid = (wetL + wetR) / 2, s = (wetL - wetR) / 2;
    // The low-pass moves before it is used, so the low and high parts of the side below always add
    // up to s.
    side += (s - side) * c;
    // Above 1 just 40 % of the excess counts: width 2 becomes 1.4 and 1.25 becomes 1.1.
    const double we = width <= 1 ? std::max (width, 0.0) : 1 + (std::min (width, 2.0) - 1) * 0.4;
    // The high part takes the full effective width, while the low part is held to 1 at most.
    const double side2 = (s - side) * we + std::min (1.0, we) * side;
    // An inverse fourth root offsets the level that widening adds: 1.4 gives 1.48^-0.25 = 0.9066.
    const double norm = we > 1 ? std::pow ((we * we + 1) / 2, -0.25) : 1.0;
    // Both gains are 1 at mix 0.5, and each falls linearly to 0 towards its far end.
    const double wg = std::min (2 * mix, 1.0), dg = std::min (2 * (1 - mix), 1.0);
    const double l = ((mid + side2) * norm * wg + dg * dryL) * gain;
    const double r = ((mid - side2) * norm * wg + dg * dryR) * gain;
    // The fade is towards the dry input without the gain, so bypass returns the input level.
    return { (float) (active * l + (1 - active) * dryL), (float) (active * r + (1 - active) * dryR) };
}
} // namespace

// At 48 kHz the coefficient is about 0.0194. At a rate of 200 Hz, 150 Hz would lie above the
// Nyquist limit of 100, so the expected corner is 90 Hz.
TEST (OutputStage, SplitCoefficientIsAOnePoleAt150Hz)
{
    EXPECT_NEAR (sideSplitCoefficient (48000.0), 1.0 - std::exp (-2.0 * M_PI * 150.0 / 48000.0), 1e-7);
    // At very low rates the split stays below Nyquist.
    EXPECT_NEAR (sideSplitCoefficient (200.0), 1.0 - std::exp (-2.0 * M_PI * 90.0 / 200.0), 1e-6);
}

TEST (OutputStage, MatchesTheLawsOverRandomFrames)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    for (float width : { 0.0f, 0.4f, 1.0f, 1.25f, 2.0f })
        for (float mix : { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f })
        {
            // Each implementation keeps its own filter state over the 200 frames, so an error in
            // the filter update builds up and shows. Both start again at zero for each pair of
            // settings.
            float side = 0.0f;
            double sideRef = 0.0;
            for (int n = 0; n < 200; ++n)
            {
                const float wl = u (rng), wr = u (rng), dl = u (rng), dr = u (rng);
                const auto out = run (wl, wr, dl, dr, width, mix, 0.8f, 0.7f, side, 0.02f);
                const auto ref = reference (wl, wr, dl, dr, width, mix, 0.8, 0.7, sideRef, 0.02f);
                ASSERT_NEAR (out.left, ref.left, 2e-6) << width << " " << mix;
                ASSERT_NEAR (out.right, ref.right, 2e-6) << width << " " << mix;
            }
        }
}

TEST (OutputStage, WideningIsLevelCompensated)
{
    // A pure mid frame shows the level compensation alone.
    const std::pair<float, double> cases[] = { { 1.0f, 1.0 }, { 0.5f, 1.0 }, { 1.25f, 0.9753 }, { 2.0f, 0.9066 } };
    for (auto [width, norm] : cases)
    {
        float side = 0.0f;
        // Equal inputs have no side and c = 0 freezes the filter. Mix 0.5 gives a wet gain of 1
        // and the dry input is 0, so the output is the compensation itself.
        const auto out = run (1.0f, 1.0f, 0.0f, 0.0f, width, 0.5f, 1.0f, 1.0f, side, 0.0f);
        EXPECT_NEAR (out.left, norm, 1e-4) << width;
        EXPECT_EQ (side, 0.0f);
    }
}

// The match is exact, so the compensation must be precisely 1 up to this width and not merely
// close to it.
TEST (OutputStage, PureMidPassesUnchangedUpToWidthOne)
{
    for (float width : { 0.0f, 0.5f, 1.0f })
    {
        float side = 0.0f;
        for (float x : { 0.3f, -0.7f, 0.125f })
        {
            const auto out = run (x, x, 0.0f, 0.0f, width, 1.0f, 1.0f, 1.0f, side);
            EXPECT_EQ (out.left, x);
            EXPECT_EQ (out.right, x);
        }
        EXPECT_EQ (side, 0.0f);
    }
}

TEST (OutputStage, LowSideIsNeverWidened)
{
    // A constant side signal settles in the low-pass, which takes at most width 1.
    float side = 0.0f;
    // After 5000 frames at c = 0.02 the filter has reached the side value of 0.5 and the high part
    // is gone. The result is 0.5 * 0.9066 = 0.453; widening the low part too would give 0.635.
    Frame out;
    for (int n = 0; n < 5000; ++n)
        out = run (0.5f, -0.5f, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 1.0f, side, 0.02f);
    const float norm = 1.0f / std::sqrt (std::sqrt ((1.4f * 1.4f + 1.0f) * 0.5f));
    EXPECT_NEAR (out.left, 0.5f * norm, 1e-5);
    EXPECT_NEAR (out.right, -0.5f * norm, 1e-5);
}

// The side still runs through the filter but gets weight 0, so both outputs are the same mid value
// to the last bit.
TEST (OutputStage, ZeroWidthMakesTheWetMono)
{
    float side = 0.0f;
    for (int n = 0; n < 100; ++n)
    {
        const auto out = run (std::sin (0.1f * n), std::cos (0.3f * n), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, side);
        ASSERT_EQ (out.left, out.right);
    }
}

TEST (OutputStage, BypassedAndMixZeroGiveTheDryInputExactly)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> u (-1.0f, 1.0f);
    float side = 0.0f;
    for (int n = 0; n < 500; ++n)
    {
        const float wl = u (rng), wr = u (rng), dl = u (rng), dr = u (rng);
        // Bypassed, even a gain of 2 must not touch the dry signal. The second call reaches dry by
        // mix 0 instead, so it needs a gain of 1.
        auto out = run (wl, wr, dl, dr, 1.7f, 0.6f, 2.0f, 0.0f, side);
        ASSERT_EQ (out.left, dl);
        ASSERT_EQ (out.right, dr);
        out = run (wl, wr, dl, dr, 1.7f, 0.0f, 1.0f, 1.0f, side);
        ASSERT_EQ (out.left, dl);
        ASSERT_EQ (out.right, dr);
    }
}

TEST (OutputStage, OneChannelAveragesBothSides)
{
    float side = 0.0f, sideMono = 0.0f;
    for (int n = 0; n < 50; ++n)
    {
        const float wl = std::sin (0.2f * n), wr = 0.5f * std::cos (0.7f * n), dry = 0.25f;
        const auto stereo = run (wl, wr, dry, dry, 1.5f, 0.4f, 1.0f, 1.0f, side);
        // mixOutput is called directly because run would return a fresh frame. The marker 123
        // shows that one-channel mode leaves the right output unwritten.
        Frame mono;
        mono.right = 123.0f;
        mixOutput (wl, wr, dry, dry, 1.5f, 0.4f, 1.0f, 0.6f, sideMono, 0.02f, true, mono.left, mono.right);
        // The stereo run has active at 1, so the 0.6 fade is applied by hand to its average. Each
        // run advances its own filter state once per frame.
        EXPECT_NEAR (mono.left, (stereo.left + stereo.right) * 0.5f * 0.6f + 0.4f * dry, 1e-6);
        EXPECT_EQ (mono.right, 123.0f);
    }
}
