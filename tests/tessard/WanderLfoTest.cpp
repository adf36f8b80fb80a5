#include "WanderLfo.h"

#include <gtest/gtest.h>

#include <cmath>

using tessard::WanderLfo;

TEST (WanderLfo, startingLevelsOfTheEngineSeeds)
{
    struct Case
    {
        float hz;
        std::uint32_t seed;
        float from, to;
    };
    const Case cases[] = { { 5.3f, 3, 0.30427319f, 0.63311046f },
                           { 7.9f, 17, 0.60990435f, 0.32465750f },
                           { 9.7f, 29, 0.87187392f, 0.20312637f } };
    for (const auto& c : cases)
    {
        WanderLfo lfo;
        lfo.init (48000.0, c.hz, c.seed);
        EXPECT_FLOAT_EQ (lfo.from, c.from) << c.seed;
        EXPECT_FLOAT_EQ (lfo.to, c.to) << c.seed;
        EXPECT_EQ (lfo.phase, 0.0f);
        EXPECT_EQ (lfo.increment, (float) (c.hz / 48000.0));
    }
}

TEST (WanderLfo, glidesBetweenLevelsAndDrawsNewSegments)
{
    WanderLfo lfo;
    lfo.init (1000.0, 100.0f, 3); // ten samples per first segment
    const auto from = lfo.from, to = lfo.to;

    // Halfway through the first segment the smoothstep sits exactly between the two levels.
    float v = 0.0f;
    for (int i = 0; i < 5; ++i)
        v = lfo.next();
    EXPECT_NEAR (v, 0.5f * (from + to), 1.0e-6f);

    // At the end of the segment the old target becomes the start and two draws follow:
    // a new target, then the random length of the next segment.
    std::uint32_t s = lfo.state;
    const auto oldIncrement = lfo.increment;
    while (lfo.phase + lfo.increment < 1.0f)
        lfo.next();
    lfo.next();
    s = s * 1664525u + 1013904223u;
    const auto newTo = (float) (s >> 8) / 16777216.0f;
    s = s * 1664525u + 1013904223u;
    const auto u = (float) (s >> 8) / 16777216.0f;
    EXPECT_EQ (lfo.from, to);
    EXPECT_EQ (lfo.to, newTo);
    EXPECT_EQ (lfo.increment, (float) ((0.7 + 0.6 * u) * 100.0 / 1000.0));
    EXPECT_LT (lfo.phase, oldIncrement);
    EXPECT_GE (lfo.phase, 0.0f);
}
