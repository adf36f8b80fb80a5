/*
 * Checks the random generator and the wandering LFO against the same arithmetic done in 64-bit
 * integers and doubles. The second test replays the LFO's random draws in step with it, so the
 * order of draws matters as much as their values.
 */
#include "RandomLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
// The generator worked out in 64-bit arithmetic, reduced modulo 2^32 by hand.
std::uint64_t lcg (std::uint64_t state) { return (state * 1664525ull + 1013904223ull) % 4294967296ull; }
// The top 24 bits map to -1 up to just under 1, and 24 bits fit a float exactly.
double bipolar (std::uint64_t state) { return (double) (state >> 8) / 8388608.0 - 1.0; }
} // namespace

TEST (RandomLfo, generatorStepsAndRange)
{
    std::uint32_t state = 1;
    std::uint64_t reference = 1;
    for (int i = 0; i < 1000; ++i)
    {
        const auto value = lumarch::nextBipolarRandom (state);
        reference = lcg (reference);
        ASSERT_EQ ((std::uint64_t) state, reference);
        ASSERT_EQ ((double) value, bipolar (reference)); // exact in single precision
        ASSERT_GE (value, -1.0f);
        ASSERT_LT (value, 1.0f);
    }
}

TEST (RandomLfo, seededSegmentsFollowASmoothstep)
{
    const double sampleRate = 48000.0;
    const float rate = 1.35f;
    lumarch::RandomLfo lfo;
    lfo.init (sampleRate, rate, 59);

    auto state = (59ull * 2654435761ull + 12345ull) % 4294967296ull;
    state = lcg (state);
    double previous = bipolar (state);
    state = lcg (state);
    double target = bipolar (state);
    EXPECT_EQ ((double) lfo.previous, previous);
    EXPECT_EQ ((double) lfo.target, target);
    EXPECT_FLOAT_EQ (lfo.increment, (float) (1.35 / 48000.0));

    // Through three segment changes: every output is a smoothstep between the segment's ends,
    // and each new segment runs at 0.7..1.3 times the base rate.
    int segments = 0;
    // Three seconds suffice: the first segment lasts 1/1.35 = 0.74 s and the next two at most 1.06
    // s each at the slowest factor, 0.7.
    for (int n = 0; n < 3 * 48000 && segments < 3; ++n)
    {
        const auto phaseBefore = lfo.phase;
        const auto out = lfo.next();
        // The phase drops only when it wraps, which marks a new segment.
        if (lfo.phase < phaseBefore)
        {
            ++segments;
            previous = target;
            state = lcg (state);
            target = bipolar (state);
            // Each segment takes two draws, first the target and then the speed.
            state = lcg (state);
            const auto factor = bipolar (state) * 0.3 + 1.0;
            EXPECT_FLOAT_EQ (lfo.increment, (float) (factor * (double) rate / sampleRate));
            EXPECT_GE (factor, 0.7);
            EXPECT_LT (factor, 1.3);
        }
        const auto p = (double) lfo.phase;
        ASSERT_NEAR (out, previous + (target - previous) * p * p * (3.0 - 2.0 * p), 1e-6) << n;
    }
    EXPECT_EQ (segments, 3);
}
