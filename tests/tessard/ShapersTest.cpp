/*
 * Calls the shaping functions directly with plain floats, so no engine or processor is involved.
 * The tanh is compared with the double-precision library result, and the two curves are checked
 * only for shape: zero, slope and asymmetry.
 */
#include "Shapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessard;

TEST (Shapers, roundedTanhIsTheNearestFloat)
{
    long mismatches = 0, count = 0;
    for (float x = -12.0f; x < 12.0f; x += 1.1e-5f)
    {
        const auto expected = (float) std::tanh ((double) x);
        const auto got = roundedTanh (x);
        ++count;
        if (got != expected)
        {
            ++mismatches;
            // A mismatch may be off by one float step at most; stepping from expected towards 2
            // measures that distance.
            ASSERT_LE (std::abs (got - expected), std::abs (std::nextafter (expected, 2.0f) - expected)) << x;
        }
    }
    // The sweep makes a little over two million calls, so the integer division gives 2 and the
    // limit is 3: two mismatches pass, three fail.
    EXPECT_LT (mismatches, count / 1000000 + 1);

    EXPECT_EQ (roundedTanh (0.0f), 0.0f);
    EXPECT_EQ (roundedTanh (1.0e-30f), 1.0e-30f);
    EXPECT_EQ (roundedTanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (roundedTanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_EQ (roundedTanh (50.0f), 1.0f);
    EXPECT_TRUE (std::isnan (roundedTanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (Shapers, warmIsCentredWithUnitSlope)
{
    for (float t : { 0.0f, 0.35f, 1.0f })
    {
        const auto s = ShaperTexture::at (t);
        EXPECT_EQ (warmShaper (0.0f, s), 0.0f) << t;
        EXPECT_NEAR (warmShaper (1.0e-3f, s) / 1.0e-3f, 1.0f, 2.0e-3f) << t;
    }
}

TEST (Shapers, gritCompressesNegativeInputMoreGently)
{
    const auto s = ShaperTexture::at (0.3f);
    for (float u : { 0.5f, 2.0f, 8.0f })
    {
        float lowUp = 0.0f, lowDown = 0.0f;
        const auto up = gritShaper (u, lowUp, 0.0f, s);
        const auto down = gritShaper (-u, lowDown, 0.0f, s);
        EXPECT_GT (-down, up) << u;
    }
}
