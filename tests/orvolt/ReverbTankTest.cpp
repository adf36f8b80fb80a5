/*
 * Tests one reverb tank directly, without the engine around it: first the sizes, delays and gains
 * that allocate and configure set up, then the sound that processSample produces. Expected values
 * come from hand-worked figures or from a second, double-precision calculation of the reflection
 * pattern. The order of calls matters: allocate for the rate, configure for the mode, clear, then
 * updateCoefficients before the first sample. The longer runs repeat updateCoefficients every 32
 * samples. Many checks read the tank's fields, so a change to its internal layout shows up here
 * even when the sound stays the same.
 */
#include "ReverbTank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace orvolt;

namespace
{
// One expected tap: a fractional delay in samples before the size scale is applied, and a signed
// gain.
struct Reflection
{
    double delaySamples;
    double gain;
};

// The reflection pattern worked out afresh: the seeded generator, the jittered spacing shaped
// by the exponent, the decaying random gains with random signs, then unit energy.
std::vector<Reflection> referenceReflections (const ModeVoicing& v, int channel, double rate)
{
    // Multiples of 2^32 vanish in the modulo, so this equals the 32-bit wraparound of channel x
    // 7919 - seed x 1640531535. The channel term gives the right side its own sequence.
    std::uint64_t state = ((std::uint64_t) channel * 7919u + 4294967296ull * 64
                           - (std::uint64_t) v.earlySeed * 1640531535ull)
        % 4294967296ull;
    auto next = [&state]
    {
        state = (state * 1664525u + 1013904223u) % 4294967296ull;
        return (double) (state >> 8) / 16777216.0;
    };
    const int n = std::min (v.earlyCount, 16);
    std::vector<Reflection> taps;
    double energy = 0;
    for (int j = 0; j < n; ++j)
    {
        // The jitter keeps tap j between (j + 0.1) / n and (j + 0.9) / n, so neighbouring taps
        // never swap places. With n = 16, tap 0 falls between 0.00625 and 0.05625.
        const double position = ((next() - 0.5) * 0.8 + j + 0.5) / n;
        const double ms = std::pow (position, (double) v.earlyShape) * (v.earlyMaxMs - v.earlyMinMs) + v.earlyMinMs;
        // Each tap takes three draws in a fixed order: position, size of the gain (0.75 to 1.25
        // times the decay), then sign. Swapping or skipping a draw would shift every later tap.
        double g = std::exp (-(double) v.earlyDecay * j / n) * (next() * 0.5 + 0.75);
        if (next() < 0.5)
            g = -g;
        taps.push_back ({ ms * 0.001 * rate, g });
        energy += g * g;
    }
    // Dividing by the root of the summed squares makes the total energy 1, whatever the tap count
    // or decay.
    for (auto& t : taps)
        t.gain /= std::sqrt (energy);
    return taps;
}

// Returns a silent, configured tank whose coefficients are not yet set for a decay or size; tests
// that process audio call updateCoefficients first.
ReverbTank preparedTank (int mode, double rate = 48000.0)
{
    ReverbTank tank;
    tank.allocate (rate);
    tank.configure (mode);
    tank.clear();
    return tank;
}
} // namespace

TEST (ReverbTank, LinesAreSizedForEveryVoicing)
{
    EXPECT_NEAR (maxLineDelayMs(), 200.27f, 1e-3f);
    EXPECT_FLOAT_EQ (maxEarlyReflectionMs(), 240.0f);

    struct Case
    {
        double rate;
        int leftAllpass, rightAllpass, lineSize;
    };
    // The input all-pass delays carry the 8-sample margin: ceil (1.7 ms) + 8 and ceil (2.3 ms) + 8.
    const Case cases[] = { { 48000.0, 90, 119, 16384 }, { 44100.0, 83, 110, 16384 }, { 192000.0, 335, 450, 65536 } };
    // The line sizes are powers of two that hold the longest delay: 200.27 ms is about 9613
    // samples at 48 kHz and 8832 at 44.1 kHz, both past 8192, so both need 16384. At 192 kHz it is
    // about 38452, hence 65536.
    for (const auto& c : cases)
    {
        ReverbTank tank;
        tank.allocate (c.rate);
        // One allocation must serve all three modes, since configure runs again on the same tank.
        for (int mode : { 0, 1, 2 })
        {
            tank.configure (mode);
            EXPECT_EQ (tank.inputAllpass[0].delay, c.leftAllpass) << c.rate;
            EXPECT_EQ (tank.inputAllpass[1].delay, c.rightAllpass) << c.rate;
        }
        for (const auto& line : tank.lines)
            EXPECT_EQ ((int) line.buffer.size(), c.lineSize) << c.rate;
    }
}

TEST (ReverbTank, ConfigureTunesTheVoicing)
{
    auto hall = preparedTank (1);
    // 23.3 ms at 48 kHz.
    EXPECT_NEAR (hall.baseDelay[0], 1118.4f, 1e-3f);
    const auto scale = hall.voicing->sizeMin + (hall.voicing->sizeMax - hall.voicing->sizeMin) * 0.55f;
    EXPECT_NEAR (scale, 1.15f, 1e-6f);
    EXPECT_NEAR (scale * hall.baseDelay[0], 1286.16f, 1e-2f);
    // 0.3 ms at 48 kHz.
    EXPECT_NEAR (hall.modDepth, 14.4f, 1e-4f);

    // In-loop all-passes rounded to whole samples; right diffusers 1.083 times the left.
    EXPECT_EQ (hall.loopAllpass[0].delay, 139);  // 2.9 ms
    EXPECT_EQ (hall.loopAllpass[7].delay, 322);  // 6.7 ms -> 321.6
    EXPECT_EQ (hall.diffusers[0][0].delay, 91);  // 1.9 ms
    EXPECT_EQ (hall.diffusers[1][0].delay, 99);  // 2.0577 ms -> 98.77
    EXPECT_EQ (hall.diffusers[0][4].delay, 48);  // unused stages sit at 1 ms

    // Line i wobbles at (0.63 + 0.107 i) times the voicing's rate.
    for (int i = 0; i < 8; ++i)
    {
        const double hz = (0.63 + 0.107 * i) * 0.27;
        EXPECT_NEAR (std::atan2 (hall.lfoSin[i], hall.lfoCos[i]), 2.0 * M_PI * hz / 48000.0, 1e-9);
    }

    auto room = preparedTank (0);
    EXPECT_EQ (room.mode, 0);
    EXPECT_EQ (room.voicing, &roomVoicing);
    EXPECT_EQ (&voicingFor (2), &voidVoicing);
    // Mode numbers outside 0..2 fall back to the hall voicing.
    EXPECT_EQ (&voicingFor (7), &hallVoicing);
    EXPECT_EQ (&voicingFor (-1), &hallVoicing);
}

TEST (ReverbTank, EarlyReflectionsFollowTheSeededPattern)
{
    for (double rate : { 44100.0, 48000.0 })
        for (int mode : { 0, 1, 2 })
        {
            const auto tank = preparedTank (mode, rate);
            const auto& v = voicingFor (mode);
            // The reference holds at most 16 taps, so the count must match before the loop below
            // indexes it.
            ASSERT_EQ (tank.earlyTapCount, v.earlyCount);
            EXPECT_EQ (tank.earlyOutput, v.earlyLevel);
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto reference = referenceReflections (v, ch, rate);
                double energy = 0;
                for (int j = 0; j < tank.earlyTapCount; ++j)
                {
                    EXPECT_NEAR (tank.earlyDelay[ch][j], reference[(size_t) j].delaySamples, 2e-3) << mode << ch << j;
                    EXPECT_NEAR (tank.earlyGain[ch][j], reference[(size_t) j].gain, 1e-5) << mode << ch << j;
                    // Taps 3, 7, 11 and 15 listen to the opposite input channel, the others to
                    // their own.
                    EXPECT_EQ (tank.earlySource[ch][j], j % 4 == 3 ? 1 - ch : ch);
                    energy += (double) tank.earlyGain[ch][j] * tank.earlyGain[ch][j];
                }
                EXPECT_NEAR (energy, 1.0, 1e-5);
            }
        }

    // Left and right start from different generator states; the same voicing always repeats.
    const auto hall = preparedTank (1), again = preparedTank (1);
    EXPECT_NE (hall.earlyDelay[0][0], hall.earlyDelay[1][0]);
    for (int j = 0; j < 16; ++j)
    {
        EXPECT_EQ (hall.earlyDelay[1][j], again.earlyDelay[1][j]);
        EXPECT_EQ (hall.earlyGain[1][j], again.earlyGain[1][j]);
    }
}

TEST (ReverbTank, FirstEarlyReflectionArrivesOnItsSample)
{
    for (int mode : { 0, 1, 2 })
        for (float size : { 0.0f, 0.55f, 1.0f })
        {
            auto tank = preparedTank (mode);
            // The same size goes to updateCoefficients and processSample, so coefficients and tap
            // positions agree.
            tank.updateCoefficients (2.0f, 0.5f, 0.75f, size);
            const auto& v = voicingFor (mode);
            const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size;
            // A fractional delay is first heard on the whole sample below it, hence floor and not
            // rounding.
            const auto first = (int) std::floor (scale * referenceReflections (v, 0, 48000.0)[0].delaySamples);

            int arrival = -1;
            for (int n = 0; n < 48000 && arrival < 0; ++n)
            {
                float l, r;
                // Only the left input is fed: left tap 0 reads its own channel and is the earliest
                // in the pattern.
                tank.processSample (n == 0 ? 1.0f : 0.0f, 0.0f, size, l, r);
                if (l != 0.0f)
                    arrival = n;
            }
            EXPECT_EQ (arrival, first) << "mode " << mode << " size " << size;
        }
}

TEST (ReverbTank, DiffuserStagesBeyondTheCountNeverRun)
{
    for (int mode : { 0, 1, 2 })
    {
        auto tank = preparedTank (mode);
        tank.updateCoefficients (3.0f, 0.5f, 0.75f, 0.5f);
        juce::Random random (5);
        for (int n = 0; n < 4800; ++n)
        {
            float l, r;
            tank.processSample (random.nextFloat() - 0.5f, random.nextFloat() - 0.5f, 0.5f, l, r);
        }
        const int expectedCount = mode == 2 ? 6 : 4;
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 6; ++k)
            {
                const auto& buffer = tank.diffusers[ch][k].line.buffer;
                // The buffers were cleared, so any non-zero sample proves that the stage was run.
                const bool touched = std::any_of (buffer.begin(), buffer.end(), [] (float s)
                                                  { return s != 0.0f; });
                EXPECT_EQ (touched, k < expectedCount) << "mode " << mode << " stage " << k;
            }
    }
}

TEST (ReverbTank, LineGainsStayBelowOne)
{
    // The decays go past both ends of the engine's 0.1 to 30 s range, so the bound must hold in
    // the tank itself.
    for (int mode : { 0, 1, 2 })
        for (float decay : { 0.05f, 0.3f, 5.0f, 20.0f, 30.0f, 1000.0f })
            for (float darkness : { 0.0f, 1.0f })
                for (float size : { 0.0f, 1.0f })
                {
                    auto tank = preparedTank (mode);
                    tank.updateCoefficients (decay, darkness, 1.0f, size);
                    for (int i = 0; i < 8; ++i)
                    {
                        // A gain of 1 or more would let a line feed itself for ever; the two band
                        // gains may reach 1, but this one may not.
                        EXPECT_LE (tank.lineGain[i], 0.9995f);
                        EXPECT_GT (tank.lineGain[i], 0.0f);
                        EXPECT_LE (tank.highGain[i], 1.0f);
                        EXPECT_LE (tank.lowGain[i], 1.0f);
                    }
                }
}

TEST (ReverbTank, DiffusionSetsTheAllpassCoefficients)
{
    for (int mode : { 0, 1, 2 })
    {
        auto tank = preparedTank (mode);
        const auto& v = voicingFor (mode);
        // Zero diffusion switches off the diffusers and input all-passes, but the loop all-passes
        // keep half their strength.
        tank.updateCoefficients (2.0f, 0.5f, 0.0f, 0.5f);
        EXPECT_EQ (tank.diffuserCoefficient, 0.0f);
        EXPECT_EQ (tank.inputAllpassCoefficient, 0.0f);
        EXPECT_FLOAT_EQ (tank.loopAllpassCoefficient, 0.5f * v.loopAllpassScale);

        tank.updateCoefficients (2.0f, 0.5f, 1.0f, 0.5f);
        EXPECT_FLOAT_EQ (tank.diffuserCoefficient, v.diffuserScale);
        EXPECT_FLOAT_EQ (tank.inputAllpassCoefficient, 0.5f);
        EXPECT_FLOAT_EQ (tank.loopAllpassCoefficient, v.loopAllpassScale);
    }
}

TEST (ReverbTank, SilenceInGivesExactZerosOut)
{
    for (int mode : { 0, 1, 2 })
    {
        auto tank = preparedTank (mode);
        for (int n = 0; n < 20000; ++n)
        {
            if (n % 32 == 0)
                tank.updateCoefficients (5.0f, 0.65f, 0.75f, 0.55f);
            // Starting from 1 shows that processSample really writes both outputs.
            float l = 1.0f, r = 1.0f;
            tank.processSample (0.0f, 0.0f, 0.55f, l, r);
            ASSERT_EQ (l, 0.0f);
            ASSERT_EQ (r, 0.0f);
        }
    }
}

TEST (ReverbTank, ClearDropsTheTail)
{
    auto tank = preparedTank (2);
    tank.updateCoefficients (10.0f, 0.5f, 0.75f, 1.0f);
    float l, r;
    for (int n = 0; n < 5000; ++n)
        tank.processSample (std::sin (0.05f * n), std::cos (0.03f * n), 1.0f, l, r);
    // Clear drops the audio but the coefficients are not set again, so the silence below runs with
    // the same 10 s decay.
    tank.clear();
    // The phasors restart 45 degrees apart.
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (std::remainder (std::atan2 (tank.lfoIm[i], tank.lfoRe[i]) - i * M_PI / 4.0, 2.0 * M_PI), 0.0, 1e-6);
    // 20000 samples outlast both the longest line (about 9613) and the longest reflection (240 ms,
    // 11520), so anything left in a buffer would have come out.
    for (int n = 0; n < 20000; ++n)
    {
        tank.processSample (0.0f, 0.0f, 1.0f, l, r);
        ASSERT_EQ (l, 0.0f);
        ASSERT_EQ (r, 0.0f);
    }
}

TEST (ReverbTank, PhasorsStayOnTheUnitCircle)
{
    auto tank = preparedTank (2, 22050.0);
    float l, r;
    // A minute is 1323000 rotations per phasor, enough for float rounding to pull the radius away
    // from 1 if nothing corrected it. The radius is the amplitude of the wobble.
    for (int n = 0; n < 22050 * 60; ++n)
    {
        if (n % 32 == 0)
            tank.updateCoefficients (1.0f, 0.5f, 0.5f, 0.5f);
        tank.processSample (0.0f, 0.0f, 0.5f, l, r);
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR (std::hypot (tank.lfoRe[i], tank.lfoIm[i]), 1.0, 1e-5);
}

TEST (ReverbTank, InputToneFilterSitsAtItsDarknessFrequency)
{
    // The input low-pass has its corner at 0.3^darkness x 16 kHz: a tone at that frequency
    // leaves it at the one-pole's gain there (the low cut far below passes it unchanged).
    const double rate = 48000.0;
    const float darkness = 0.5f;
    const double corner = std::pow (0.3, (double) darkness) * 16000.0;
    auto tank = preparedTank (1, rate);

    // The corner is about 8764 Hz, so c is about 0.682 and the expected gain about 0.745. It is
    // not 0.707 because a one-pole this close to half the sample rate departs from its analogue
    // curve.
    const double c = 1.0 - std::exp (-2.0 * 3.14159265358979323846 * corner / rate);
    const double w = 2.0 * 3.14159265358979323846 * corner / rate;
    const double expected = c / std::abs (std::complex<double> (1.0, 0.0) - (1.0 - c) * std::polar (1.0, -w));

    double in = 0.0, out = 0.0;
    for (int n = 0; n < 24000; ++n)
    {
        if (n % 32 == 0)
            tank.updateCoefficients (5.0f, darkness, 0.75f, 0.55f);
        const auto x = 0.25f * (float) std::sin (w * n);
        float l = 0.0f, r = 0.0f;
        tank.processSample (x, x, 0.55f, l, r);
        // The first 0.1 s is left out so that the filter's start-up does not colour the averages.
        if (n >= 4800)
        {
            in += (double) x * x;
            // The one-pole's state is its latest output, which lets the test measure the filter
            // before the rest of the tank.
            out += (double) tank.tone[0].state * tank.tone[0].state;
        }
    }
    EXPECT_NEAR (std::sqrt (out / in), expected, 0.01 * expected);
}
