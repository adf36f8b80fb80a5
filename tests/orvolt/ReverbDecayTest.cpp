/*
 * Measures how long the reverb takes to decay and compares the result with the decay parameter.
 * Each test goes through measuredDecay, which sends an impulse through a newly prepared engine,
 * keeps one frequency band of the mono sum and reads the decay time off its Schroeder curve. As
 * each call builds its own engine, no tail carries over between cases.
 */
#include "ReverbTestSupport.h"

#include <gtest/gtest.h>

using namespace orvolt;
using namespace orvolt::test;

namespace
{
double measuredDecay (int mode, float decay, double sampleRate, float darkness, double bandHz)
{
    auto s = wetOnly (mode, decay);
    s.darkness = darkness;
    ReverbEngine engine;
    prepareEngine (engine, s, sampleRate);
    // The render outlasts the decay: 2 s at 48 kHz gives (3.2 + 0.6) * 48000 = 182400 samples.
    const auto length = (int) ((decay * 1.6 + 0.6) * sampleRate);
    const auto out = render (engine, s, impulse (length));
    return schroederDecaySeconds (bandPass (monoSum (out), bandHz, 2.0, sampleRate), sampleRate);
}
} // namespace

TEST (ReverbDecay, FiveHundredHertzDecayFollowsTheDecayParameter)
{
    for (int mode : { 0, 1, 2 })
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (float decay : { 0.6f, 2.0f, 6.0f })
            {
                const auto t = measuredDecay (mode, decay, rate, 0.65f, 500.0);
                EXPECT_NEAR (t, decay, 0.1 * decay) << "mode " << mode << " rate " << rate << " decay " << decay;
            }
}

TEST (ReverbDecay, LongDecaysStayCalibrated)
{
    for (int mode : { 0, 1, 2 })
    {
        const auto t = measuredDecay (mode, 15.0f, 48000.0, 0.65f, 500.0);
        EXPECT_NEAR (t, 15.0, 1.5) << "mode " << mode;
    }
}

TEST (ReverbDecay, DarknessShortensTheHighFrequencyDecay)
{
    for (int mode : { 0, 1, 2 })
    {
        const auto bright = measuredDecay (mode, 4.0f, 48000.0, 0.1f, 4000.0);
        const auto dark = measuredDecay (mode, 4.0f, 48000.0, 0.9f, 4000.0);
        const auto mid = measuredDecay (mode, 4.0f, 48000.0, 0.9f, 500.0);
        // With mid held between 3.6 and 4.4 s below, dark has to stay under 2.2 s at most.
        EXPECT_LT (dark, 0.5 * bright) << "mode " << mode;
        EXPECT_LT (dark, 0.5 * mid) << "mode " << mode;
        EXPECT_NEAR (mid, 4.0, 0.4) << "mode " << mode;
    }
}
