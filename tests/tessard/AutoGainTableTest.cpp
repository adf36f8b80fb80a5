/*
 * Checks the auto-gain table against a second measurement of selected cells, then its
 * repeatability and bounds, and finally the lookup between and beyond its grid points. The
 * reference makes one noise signal with a known energy, and entry() sends it through the chain for
 * a single cell. Cells are compared with EXPECT_EQ, so even a reordered float operation or an
 * extra random draw in the reference can fail the test.
 */
#include "AutoGainTable.h"
#include "ReferenceDsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace tessard;

namespace
{
/** A from-scratch measurement of one table entry, written straight from the definition of
    the table: pink test signal, 75 Hz high-pass, drive gain, shaper, DC blocker, tone
    low-pass, energy ratio. */
struct ReferenceMeasurement
{
    // 2048 samples for the filters to settle, then 16384 that are measured.
    std::vector<float> signal = std::vector<float> (18432);
    double inputEnergy = 0.0;

    ReferenceMeasurement()
    {
        std::mt19937 gen (1234);
        // The shift leaves 24 bits, which a float holds exactly, so the result lies in [-1, 1): a
        // draw of 2^31 gives 0.
        auto uni = [&gen]
        { return 2.0f * ((float) (gen() >> 8) / 16777216.0f) - 1.0f; };
        float spare = 0.0f;
        bool haveSpare = false;
        float p0 = 0, p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
        for (auto& x : signal)
        {
            float w;
            // The polar method yields two normal values per accepted pair; the second waits here
            // for the next sample.
            if (haveSpare)
            {
                w = spare;
                haveSpare = false;
            }
            else
            {
                float a, b, s;
                // Only points inside the unit circle are accepted. Refusing zeros also keeps s
                // above 0 for the logarithm and the division.
                do
                {
                    a = uni();
                    b = uni();
                    s = a * a + b * b;
                } while (s >= 1.0f || a == 0.0f || b == 0.0f);
                const float f = std::sqrt (-2.0f * std::log (s) / s);
                w = f * a;
                spare = f * b;
                haveSpare = true;
            }
            // One-pole filters with staggered corners, summed, tilt the white noise to roughly
            // pink.
            p0 = 0.99886f * p0 + 0.0555179f * w;
            p1 = 0.99332f * p1 + 0.0750759f * w;
            p2 = 0.969f * p2 + 0.153852f * w;
            p3 = 0.8665f * p3 + 0.3104856f * w;
            p4 = 0.55f * p4 + 0.5329522f * w;
            p5 = -0.7616f * p5 - 0.016898f * w;
            x = p1 + p0 + p2 + p3 + p4 + p5 + 0.5362f * w;
        }
        double sum = 0.0;
        for (int i = 2048; i < 18432; ++i)
            sum += (double) signal[i] * signal[i];
        // Brings the measured part to an RMS of 0.125.
        const float scale = (float) (0.125 / std::sqrt (sum / 16384.0));
        for (auto& x : signal)
            x *= scale;
        // Scaling samples by a factor scales energy by its square, so no second pass is needed;
        // the result is about 0.125² * 16384 = 256.
        inputEnergy = sum * ((double) scale * scale);
    }

    float entry (int mode, int j, int k) const
    {
        // Grid steps are 0.05 in drive and 0.2 in texture: j = 10, k = 2 means 0.5 and 0.4.
        const float d = (float) j / 20.0f, t = (float) k / 5.0f;
        const float dB[] = { 30.0f * d - 3.0f, 36.0f * d + 6.0f, 34.0f * d + 4.0f };
        // The factor is ln(10) / 20, turning decibels into gain: mode 0 at drive 0.5 has 12 dB,
        // about 3.98.
        const float g = std::exp (dB[mode] * 0.11512925f);
        const double cut[] = { 1200.0 * std::pow (10.0, 0.5), 1600.0 * std::pow (11.0, 0.5), 1500.0 * std::pow (12.0, 0.5) };
        auto hp = reference::rbjPass (true, 75.0, 48000.0, 1.4142);
        auto lp = reference::rbjPass (false, std::min (21600.0, cut[mode]), 48000.0, 1.2);
        const float split = reference::onePole (700.0f * t + 90.0f, 48000.0);
        const float split220 = reference::onePole (220.0, 48000.0), env40 = reference::onePole (40.0, 48000.0);
        const float dc10 = reference::onePole (10.0, 48000.0);

        // The state starts from zero in every call, so an entry doesn't depend on which cells were
        // measured before it.
        float low = 0, env = 0, dc = 0;
        double energy = 0.0;
        for (int i = 0; i < 18432; ++i)
        {
            const float u = hp.run (signal[i]) * g;
            float y;
            if (mode == 0)
                y = reference::warm (u, t);
            else if (mode == 1)
                y = reference::grit (u, low, split, t);
            else
                y = reference::broken (u, low, env, split220, env40, 0.5f, 0.5f, 0.5f, t);
            // dc follows the slow average of y and is updated before it is subtracted.
            dc += (y - dc) * dc10;
            y = lp.run (y - dc);
            // The same samples as in the input energy, or the ratio would compare different
            // stretches.
            if (i >= 2048)
                energy += (double) y * y;
        }
        // The square root turns the energy ratio into an amplitude gain; the tiny minimum prevents
        // a division by zero on silent output.
        const float gain = (float) std::sqrt (inputEnergy / std::max (1.0e-20, energy));
        // The limits are -36 dB and +6 dB, about 0.015849 and 1.995262.
        return std::min (std::max (gain, std::exp (-4.1446528f)), std::exp (0.69077551f));
    }
};
} // namespace

TEST (AutoGainTable, entriesMatchAnIndependentMeasurement)
{
    const ReferenceMeasurement reference;
    const auto& table = autoGainTable();
    const int cells[][2] = { { 0, 0 }, { 5, 1 }, { 10, 2 }, { 14, 3 }, { 20, 5 } };
    for (int m = 0; m < 3; ++m)
        for (auto [j, k] : cells)
            EXPECT_EQ (table[m][j][k], reference.entry (m, j, k)) << "mode " << m << " drive " << j << " texture " << k;
}

TEST (AutoGainTable, deterministicAndWithinBounds)
{
    const auto& table = autoGainTable();
    // A second build must match bit for bit, with no tolerance.
    EXPECT_EQ (buildAutoGainTable(), table);
    EXPECT_NEAR (autoGainFloor(), 0.015849f, 1.0e-6f);
    EXPECT_NEAR (autoGainCeiling(), 1.995262f, 1.0e-6f);
    for (const auto& mode : table)
        for (const auto& row : mode)
            for (auto g : row)
            {
                EXPECT_GE (g, autoGainFloor());
                EXPECT_LE (g, autoGainCeiling());
            }
    // More drive needs less make-up gain at every texture.
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 6; ++k)
            EXPECT_LT (table[m][20][k], table[m][0][k]) << m << " " << k;
}

TEST (AutoGainTable, lookupEdgesAndClamping)
{
    const auto& T = autoGainTable();
    for (int m = 0; m < 3; ++m)
    {
        EXPECT_EQ (autoGainFor (m, 1.0f, 1.0f), T[m][20][5]);
        EXPECT_EQ (autoGainFor (m, 0.0f, 0.0f), T[m][0][0]);
        // Arguments outside 0 to 1 land on the nearest edge, and NaN, below, reads as 0.
        EXPECT_EQ (autoGainFor (m, -1.0f, 2.0f), T[m][0][5]);
        EXPECT_EQ (autoGainFor (m, 7.0f, -3.0f), T[m][20][0]);
        EXPECT_EQ (autoGainFor (m, std::nanf (""), std::nanf ("")), T[m][0][0]);
        // 0.05 * 20 meets grid point 1 only up to float rounding, hence the looser comparison.
        EXPECT_FLOAT_EQ (autoGainFor (m, 0.05f, 0.0f), T[m][1][0]);
        EXPECT_FLOAT_EQ (autoGainFor (m, 1.0f, 0.6f), T[m][20][3]);
    }
}

TEST (AutoGainTable, lookupIsBilinear)
{
    const auto& T = autoGainTable();
    struct Case
    {
        int mode;
        float drive, texture;
    };
    // The first case falls at 7.5 and 1.5 on the grid, so it expects the plain mean of four
    // neighbouring cells.
    const Case cases[] = { { 0, 0.375f, 0.3f }, { 1, 0.9875f, 0.95f }, { 2, 0.5125f, 0.1f }, { 1, 0.0f, 0.5f } };
    for (const auto& c : cases)
    {
        const double dn = c.drive * 20.0, tn = c.texture * 5.0;
        // The caps keep j + 1 and k + 1 inside the table: a drive of 1 would use j = 19 with a
        // weight of 1 on row 20.
        const int j = std::min ((int) dn, 19), k = std::min ((int) tn, 4);
        const double fj = dn - j, fk = tn - k;
        const auto& M = T[c.mode];
        const double expected = (1 - fj) * (1 - fk) * M[j][k] + (1 - fj) * fk * M[j][k + 1]
            + fj * (1 - fk) * M[j + 1][k] + fj * fk * M[j + 1][k + 1];
        EXPECT_NEAR (autoGainFor (c.mode, c.drive, c.texture), expected, 2.0e-6 * expected) << c.drive << " " << c.texture;
    }
}
