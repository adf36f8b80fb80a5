// The four-lane tanh that Lumarch's ageing chain saturates and limits with, against the C
// library's tanh worked in double precision, over and beyond the range the chain sees.
#include "dsp/Float4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using orl::dsp::Float4;

namespace
{
float fromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}
} // namespace

TEST (Float4Tanh, staysWithinOneTenthOfAMillionthOfTheExactValue)
{
    // Every 61st float from 0 to 20 on both sides: each binade, the switch between the series and
    // the exponential form at 0.625 and the approach to 1.
    double worst = 0.0, worstRelative = 0.0;
    alignas (16) float in[4], out[4];
    int lane = 0;
    auto check = [&]
    {
        xsimd::tanh (Float4::load_aligned (in)).store_aligned (out);
        for (int k = 0; k < 4; ++k)
        {
            const auto exact = std::tanh ((double) in[k]);
            const auto error = std::abs ((double) out[k] - exact);
            worst = std::max (worst, error);
            if (exact != 0.0)
                worstRelative = std::max (worstRelative, error / std::abs (exact));
        }
    };
    for (std::uint32_t b = 0; b <= bitsOf (20.0f); b += 61)
        for (const auto x : { fromBits (b), -fromBits (b) })
        {
            in[lane++] = x;
            if (lane == 4)
            {
                check();
                lane = 0;
            }
        }

    EXPECT_LT (worst, 1.0e-7);
    EXPECT_LT (worstRelative, 2.0e-7);
}

TEST (Float4Tanh, keepsItsLimitsAndPassesNaN)
{
    alignas (16) const float in[4] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                       50.0f, std::numeric_limits<float>::quiet_NaN() };
    alignas (16) float out[4];
    xsimd::tanh (Float4::load_aligned (in)).store_aligned (out);
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[1], -1.0f);
    EXPECT_EQ (out[2], 1.0f);
    EXPECT_TRUE (std::isnan (out[3]));
}
