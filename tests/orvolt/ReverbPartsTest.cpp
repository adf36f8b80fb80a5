/*
 * Checks the reverb's building blocks one at a time against results worked out separately in the
 * tests: the all-pass's impulse response and energy, the biquad's recursion, the Hadamard signs,
 * the random sequence and the input high-pass's response. The filters carry state from sample to
 * sample, so each test starts from a fresh object and feeds it in order. The tank serves here only
 * for its static maths and its low-cut coefficients; no audio runs through it.
 */
#include "AllpassDelay.h"
#include "dsp/Biquad.h"
#include "ReverbTank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace orvolt;

TEST (AllpassDelay, WorkedExample)
{
    // g = 0.5, D = 3, fed 1 then zeros: -g, 0, 0, 1 - g^2, ...
    AllpassDelay allpass;
    allpass.line.resize (8);
    allpass.setDelay (3);
    const float expected[] = { -0.5f, 0.0f, 0.0f, 0.75f, 0.0f, 0.0f, 0.375f };
    // The first echo is 1 - 0.25 = 0.75 and the next, 3 samples later, is that times g: 0.375.
    for (int n = 0; n < 7; ++n)
        EXPECT_FLOAT_EQ (allpass.process (n == 0 ? 1.0f : 0.0f, 0.5f), expected[n]) << n;
}

TEST (AllpassDelay, DelayStaysWithinTheLine)
{
    AllpassDelay allpass;
    allpass.line.resize (4); // maxDelay 5
    // Requests are clamped to 1..5: zero and negative delays become 1, and 1000 becomes 5.
    const std::pair<int, int> cases[] = { { -4, 1 }, { 0, 1 }, { 1, 1 }, { 5, 5 }, { 6, 5 }, { 1000, 5 } };
    for (auto [asked, used] : cases)
    {
        allpass.setDelay (asked);
        EXPECT_EQ (allpass.delay, used) << asked;
    }
}

TEST (AllpassDelay, PassesEnergyUnchanged)
{
    // An all-pass keeps the energy of an impulse: the sum of squares of its response is 1.
    AllpassDelay allpass;
    allpass.line.resize (40);
    allpass.setDelay (37);
    double energy = 0.0;
    // The squares sum to 0.49 + 0.51^2 x (1 + 0.49 + 0.49^2 + ...) = 0.49 + 0.51 = 1. 20000
    // samples hold about 540 trips round the 37-sample loop, so the part cut off is negligible.
    for (int n = 0; n < 20000; ++n)
    {
        const double y = allpass.process (n == 0 ? 1.0f : 0.0f, 0.7f);
        energy += y * y;
    }
    EXPECT_NEAR (energy, 1.0, 1e-5);
}

TEST (Biquad, TransposedDirectFormTwo)
{
    // Ordered b0, b1, b2, a1, a2 with the feedback subtracted, hence +0.5 y1 and -0.25 y2 in the
    // reference.
    orl::dsp::Biquad f { 0.3f, -0.2f, 0.1f, -0.5f, 0.25f };
    // Reference: direct form I of the same coefficients.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int n = 0; n < 64; ++n)
    {
        const double x = std::sin (0.3 * n) + (n == 0 ? 1.0 : 0.0);
        const double y = 0.3 * x - 0.2 * x1 + 0.1 * x2 + 0.5 * y1 - 0.25 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        ASSERT_NEAR (f.process ((float) x), y, 1e-5) << n;
    }
}

TEST (ReverbTankMaths, HadamardIsOrthonormalInNaturalOrder)
{
    for (int column = 0; column < 8; ++column)
    {
        float x[8] {};
        x[column] = 1.0f;
        ReverbTank::hadamard8 (x);
        for (int row = 0; row < 8; ++row)
        {
            // Sylvester order: the sign is the parity of the bits shared by row and column.
            const auto shared = row & column;
            // Row 3 and column 5 share only bit 0, so the parity is 1 and the entry is -0.354.
            const auto parity = ((shared >> 0) ^ (shared >> 1) ^ (shared >> 2)) & 1;
            EXPECT_FLOAT_EQ (x[row], (parity != 0 ? -1.0f : 1.0f) / std::sqrt (8.0f)) << row << "," << column;
            EXPECT_EQ (ReverbTank::walshSign (row, column), parity != 0 ? -1.0f : 1.0f);
        }
    }
}

TEST (ReverbTankMaths, RandomStepIsTheLinearCongruentialGenerator)
{
    std::uint32_t state = 12345u;
    std::uint64_t reference = 12345u;
    for (int n = 0; n < 1000; ++n)
    {
        // A state below 2^32 times a factor below 2^21 fits in 64 bits, so the modulo gives
        // exactly what 32-bit wraparound must.
        reference = (reference * 1664525u + 1013904223u) % 4294967296u;
        const auto r = ReverbTank::nextRandom (state);
        ASSERT_EQ (state, (std::uint32_t) reference);
        // 24 bits fit a float exactly, so equality can be asked for and the largest result stays
        // just below 1.
        ASSERT_EQ (r, (float) ((double) (reference >> 8) / 16777216.0));
        ASSERT_GE (r, 0.0f);
        ASSERT_LT (r, 1.0f);
    }
}

TEST (ReverbTankMaths, InputLowCutIsAButterworthHighPass)
{
    for (double rate : { 22050.0, 48000.0, 192000.0 })
        for (int mode : { 0, 1, 2 })
        {
            ReverbTank tank;
            tank.allocate (rate);
            tank.configure (mode);
            const auto& f = tank.lowCut[0];
            auto response = [&] (double hz)
            {
                // This z is one sample of delay, so it multiplies b1 and a1 directly.
                const auto z = std::polar (1.0, -2.0 * M_PI * hz / rate);
                return std::abs (((double) f.b0 + (double) f.b1 * z + (double) f.b2 * z * z)
                                 / (1.0 + (double) f.a1 * z + (double) f.a2 * z * z));
            };
            const auto fc = (double) voicingFor (mode).lowCutHz;
            EXPECT_NEAR (response (fc), std::sqrt (0.5), 1e-3) << mode << " " << rate;
            EXPECT_NEAR (response (rate * 0.25), 1.0, 1e-3);
            // Second order gives about 0.01 a tenth of the way to the corner; first order would
            // give about 0.1.
            EXPECT_LT (response (fc * 0.1), 0.011);
        }
}
