/*
 * Exercises a circular delay line whose size is a power of two, so that a mask can wrap its
 * indices. Samples go in through push, and reads count backwards from the newest one, which is at
 * delay 1. Integer, linear and third-order Lagrange reads share the same buffer and write
 * position. The line must be resized before it is used.
 */
#include "dsp/DelayLine.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::dsp::DelayLine;

TEST (DelayLine, ResizeGivesThePowerOfTwoStrictlyAboveLengthPlusThree)
{
    struct Case
    {
        int minLength, size, maxDelay;
    };
    // The size is the first power of two above minLength + 3: 4 + 3 = 7 gives 8, while 5 + 3 = 8
    // gives 16. Lengths below 1 act as 1, since 0 + 3 alone would give 4. The largest delay is the
    // size minus 3.
    const Case cases[] = { { 1, 8, 5 }, { 4, 8, 5 }, { 5, 16, 13 }, { 13, 32, 29 }, { 9604, 16384, 16381 }, { 0, 8, 5 }, { -7, 8, 5 } };
    for (const auto& c : cases)
    {
        DelayLine line;
        line.resize (c.minLength);
        EXPECT_EQ ((int) line.buffer.size(), c.size) << c.minLength;
        EXPECT_EQ (line.mask, c.size - 1) << c.minLength;
        EXPECT_EQ (line.maxDelay, c.maxDelay) << c.minLength;
        EXPECT_EQ (line.writeIndex, 0);
    }
}

TEST (DelayLine, ResizeAndClearZeroOldContents)
{
    DelayLine line;
    // 5 gives 16 samples, so 40 pushes wrap twice and leave no zero behind.
    line.resize (5);
    for (int n = 0; n < 40; ++n)
        line.push ((float) n + 1.0f);

    line.clear();
    EXPECT_EQ (line.buffer.size(), 16u);
    EXPECT_EQ (line.writeIndex, 0);
    for (auto s : line.buffer)
        EXPECT_EQ (s, 0.0f);

    // Resizing to the same size has to clear as well, not just a change of size.
    line.push (3.0f);
    line.resize (5);
    for (auto s : line.buffer)
        EXPECT_EQ (s, 0.0f);
}

TEST (DelayLine, ReadsBeforeTheNextPush)
{
    DelayLine line;
    line.resize (4);
    const float a = 0.75f, b = -0.25f;
    line.push (a);
    line.push (b);
    EXPECT_EQ (line.readInteger (1), b);
    EXPECT_EQ (line.readInteger (2), a);
    EXPECT_EQ (line.readInteger (3), 0.0f);
    // A quarter of the way from b at delay 1 to a at delay 2: -0.25 + 1.0 * 0.25 = 0.
    EXPECT_FLOAT_EQ (line.readLinear (1.25f), b + (a - b) * 0.25f);
    EXPECT_EQ (line.readLinear (2.0f), a);
}

TEST (DelayLine, IntegerReadsSurviveWrapAround)
{
    DelayLine line;
    line.resize (10); // 16 samples, maxDelay 13
    for (int n = 0; n < 100; ++n)
    {
        for (int d = 1; d <= line.maxDelay; ++d)
        {
            // Sample n is not pushed yet, so delay d holds the value n - d. Before that many
            // pushes the cleared buffer reads 0.
            const auto expected = n - d >= 0 ? (float) (n - d) : 0.0f;
            ASSERT_EQ (line.readInteger (d), expected) << "step " << n << " delay " << d;
        }
        line.push ((float) n);
    }
}

// Equality is exact: at a whole delay the neighbours must add nothing, not even rounding error.
TEST (DelayLine, LagrangeIsExactAtIntegerDelays)
{
    DelayLine line;
    line.resize (20);
    for (int n = 0; n < 50; ++n)
        line.push (std::sin (0.37f * (float) n) + 0.1f * (float) n);
    for (int d = 2; d <= 15; ++d)
        EXPECT_EQ (line.readLagrange ((float) d), line.tap (d)) << d;
}

TEST (DelayLine, LagrangeReproducesACubic)
{
    // Third-order Lagrange interpolation is exact for cubics: sample one, read between samples.
    auto cubic = [] (double t)
    { return 0.001 * t * t * t - 0.02 * t * t + 0.3 * t - 1.0; };
    DelayLine line;
    line.resize (32);
    const int pushed = 30;
    for (int n = 0; n < pushed; ++n)
        line.push ((float) cubic (n));

    // tap (k) holds the sample pushed at time pushed - k; a delay d is time pushed - d.
    for (float d : { 2.0f, 2.25f, 3.5f, 7.125f, 11.875f, 20.3f })
        EXPECT_NEAR (line.readLagrange (d), cubic ((double) pushed - (double) d), 2e-5) << d;
}

TEST (DelayLine, LinearInterpolatesNeighbouringTaps)
{
    DelayLine line;
    line.resize (16);
    for (int n = 0; n < 20; ++n)
        line.push ((float) (n * n));
    // tap (k) = (20 - k)^2.
    for (float d : { 1.0f, 1.5f, 4.75f, 9.2f })
    {
        // At 4.75 the taps are 16^2 = 256 and 15^2 = 225, so a straight line gives 232.75. The
        // parabola itself would give 232.5625, so the tolerance tells linear reading from a higher
        // order.
        const auto i = (int) d;
        const double f = d - (float) i;
        const double lo = (20 - i) * (20 - i), hi = (20 - i - 1) * (20 - i - 1);
        EXPECT_NEAR (line.readLinear (d), lo + (hi - lo) * f, 1e-3) << d;
    }
}
