/*
 * Checks the chorus engine against delays, ramps and gains that the tests work out for themselves.
 * The usual path is to build an engine with preparedEngine(), push one block through run() and
 * compare samples. The expected values follow from a 7 ms centre delay, a 5 ms sweep either way at
 * full depth, 20 ms ramps for gain and bypass, and a 50 ms ramp for depth. The order of calls
 * matters: settings made before prepare() hold from the first sample, while a later change of
 * gain, depth or bypass is ramped.
 */
#include "ChorusEngine.h"
#include "support/AllocationCounter.h"
#include "support/RateChange.h"

#include <gtest/gtest.h>

#include <cmath>

using wendal::ChorusEngine;
using wendal::ParameterSnapshot;

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

ParameterSnapshot settings (float rateHz, float depth, float mix, float gain = 1.0f, bool bypass = false)
{
    return { rateHz, depth, mix, gain, bypass };
}

ChorusEngine preparedEngine (double sampleRate, const ParameterSnapshot& s, int channels = 2)
{
    ChorusEngine engine;
    // Set before prepare() so that the engine starts on these values without a ramp; a test that
    // wants a ramp calls setParameters() again afterwards.
    engine.setParameters (s);
    engine.prepare (sampleRate, channels);
    return engine;
}

// Runs one block through the engine and returns it.
juce::AudioBuffer<float> run (ChorusEngine& engine, juce::AudioBuffer<float> buffer)
{
    // The buffer is this function's own copy, so the caller's input stays unchanged and can be
    // compared with the result.
    engine.process (buffer);
    return buffer;
}

juce::AudioBuffer<float> constant (int channels, int numSamples, float value)
{
    juce::AudioBuffer<float> b (channels, numSamples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, numSamples);
    return b;
}

// Counts how many samples a ramp from 1 to 0 of the output gain takes to land, seen through the
// dry path: with mix 0 the output is exactly gain x input.
int gainRampSteps (double sampleRate)
{
    auto engine = preparedEngine (sampleRate, settings (0.5f, 0.3f, 0.0f, 1.0f));
    engine.setParameters (settings (0.5f, 0.3f, 0.0f, 0.0f));
    const auto out = run (engine, constant (1, 20000, 1.0f));
    // The first zero at index n means n + 1 steps: at 44.1 kHz a 20 ms ramp lands at index 881 and
    // gives 882. If the gain never reaches zero within the 20000 samples, the result is -1.
    for (int n = 0; n < out.getNumSamples(); ++n)
        if (out.getSample (0, n) == 0.0f)
            return n + 1;
    return -1;
}
} // namespace

TEST (ChorusEngine, bufferAndRampLengthsPerSampleRate)
{
    const struct
    {
        double rate;
        int buffer, ramp, depthRamp;
    } cases[] = { { 44100.0, 534, 882, 2205 }, { 48000.0, 580, 960, 2400 }, { 96000.0, 1156, 1920, 4800 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto engine = preparedEngine (c.rate, settings (0.5f, 0.3f, 0.5f));
        // At 44.1 kHz the longest delay, 12 ms, is 529.2 samples; rounded up to 530, plus 4, that
        // makes 534.
        EXPECT_EQ (engine.getBufferLength(), (int) std::ceil (c.rate * 0.012) + 4);
        EXPECT_EQ (engine.getBufferLength(), c.buffer);
        EXPECT_EQ (gainRampSteps (c.rate), c.ramp);
        EXPECT_EQ ((int) (0.05 * c.rate), c.depthRamp);
    }
}

TEST (ChorusEngine, preparedAgainAtANewRateSoundsLikeAFreshEngine)
{
    const auto s = settings (1.3f, 0.7f, 0.5f);
    const auto deviation = corvane::test::rateChangeDeviation<ChorusEngine> (
        [&s] (ChorusEngine& engine, double rate)
        {
            engine.setParameters (s);
            engine.prepare (rate, 2);
        },
        [&s] (ChorusEngine& engine, juce::AudioBuffer<float>& buffer)
        {
            for (int start = 0; start < buffer.getNumSamples(); start += 512)
            {
                // Refers to the caller's samples without copying them, so process() writes
                // straight into the caller's buffer. A buffer of 1000 samples would run as blocks
                // of 512 and 488.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                                std::min (512, buffer.getNumSamples() - start));
                engine.setParameters (s);
                engine.process (block);
            }
        },
        0.5);
    // Exact equality is required, so state left from the earlier rate fails the test even if it
    // shifts a sample only slightly.
    EXPECT_EQ (deviation, 0.0f);
}

TEST (ChorusEngine, mixZeroPassesTheInputBitForBit)
{
    auto engine = preparedEngine (48000.0, settings (3.0f, 1.0f, 0.0f));
    juce::AudioBuffer<float> in (2, 4096);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random r (3);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4096; ++n)
            in.setSample (c, n, r.nextFloat() * 2.0f - 1.0f);
    const auto out = run (engine, in);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4096; ++n)
            ASSERT_EQ (out.getSample (c, n), in.getSample (c, n)) << c << "/" << n;
}

TEST (ChorusEngine, depthZeroIsASevenMillisecondLinearlyInterpolatedDelay)
{
    const double rate = 44100.0;
    auto engine = preparedEngine (rate, settings (0.5f, 0.0f, 1.0f));
    juce::AudioBuffer<float> in (2, 1000);
    in.clear();
    const int k = 100;
    in.setSample (0, k, 1.0f);
    in.setSample (1, k, 1.0f);
    const auto out = run (engine, in);

    // 0.007 s at 44.1 kHz is 308.7 samples: the impulse lands between 308 and 309 samples later.
    const double delay = 0.007 * rate;
    const auto whole = (int) std::floor (delay);
    // Here 309 - 308.7 gives 0.3, so the impulse at sample 100 puts 0.3 at sample 408 and the
    // remaining 0.7 at 409.
    const auto frac = (float) (std::ceil (delay) - delay); // weight of the nearer sample
    for (int c = 0; c < 2; ++c)
    {
        for (int n = 0; n < 1000; ++n)
        {
            float expected = 0.0f;
            if (n == k + whole)
                expected = frac;
            else if (n == k + whole + 1)
                expected = 1.0f - frac;
            ASSERT_NEAR (out.getSample (c, n), expected, 1e-6f) << "channel " << c << " sample " << n;
        }
    }
}

TEST (ChorusEngine, fullDepthSweepsSevenPlusMinusFiveMillisecondsWithChannelOneAhead)
{
    // A linear ramp input reads the delay back exactly: output = position - delay.
    const double rate = 48000.0;
    const float lfoRate = 2.0f;
    auto engine = preparedEngine (rate, settings (lfoRate, 1.0f, 1.0f));
    const int length = 48000;
    juce::AudioBuffer<float> in (2, length);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < length; ++n)
            in.setSample (c, n, (float) n);
    const auto out = run (engine, in);

    double phase = 0.0;
    double minDelay = 1e9, maxDelay = 0.0;
    for (int n = 0; n < length; ++n)
    {
        // Until the delay line has filled, reads reach back before the start of the ramp. The
        // longest delay is 576 samples, so skipping 1000 leaves room to spare.
        if (n > 1000)
        {
            for (int c = 0; c < 2; ++c)
            {
                // Channel 1 runs a quarter cycle ahead. At phase 0 channel 0 sits at the centre,
                // 336 samples, while channel 1 is already at the maximum of 576.
                const double expectedDelay = std::sin (twoPi * (0.25 * c + phase)) * 0.005 * rate + 0.007 * rate;
                const double measured = n - (double) out.getSample (c, n);
                // Floats near 48000 are about 0.004 apart, so the tolerance cannot be much tighter
                // than this.
                ASSERT_NEAR (measured, expectedDelay, 0.01) << "channel " << c << " sample " << n;
                minDelay = std::min (minDelay, measured);
                maxDelay = std::max (maxDelay, measured);
            }
        }
        // Advanced after the comparison, because sample 0 is expected at phase 0.
        phase += (double) lfoRate / rate;
        if (phase >= 1.0)
            phase -= 1.0;
    }
    EXPECT_NEAR (minDelay, 0.002 * rate, 0.05);
    EXPECT_NEAR (maxDelay, 0.012 * rate, 0.05);
}

TEST (ChorusEngine, depthRampsOverFiftyMilliseconds)
{
    const double rate = 48000.0;
    auto engine = preparedEngine (rate, settings (0.25f, 0.0f, 1.0f));
    // The engine was prepared at depth 0, so this change is the one that ramps.
    engine.setParameters (settings (0.25f, 1.0f, 1.0f));
    const int length = 6000;
    juce::AudioBuffer<float> in (1, length);
    for (int n = 0; n < length; ++n)
        in.setSample (0, n, (float) n);
    const auto out = run (engine, in);

    const int steps = (int) (0.05 * rate);
    double phase = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double lfo = std::sin (twoPi * phase);
        // The first step is taken on sample 0, where the depth is 1/2400, and full depth is
        // reached at n = 2399.
        const double depth = n + 1 >= steps ? 1.0 : (n + 1) / (double) steps;
        if (n > 600)
        {
            const double expectedDelay = lfo * depth * 0.005 * rate + 0.007 * rate;
            ASSERT_NEAR (n - (double) out.getSample (0, n), expectedDelay, 0.01) << n;
        }
        // The 6000 samples cover only 0.03125 of a cycle, so the phase needs no wrapping here.
        phase += 0.25 / rate;
    }
}

TEST (ChorusEngine, bypassFadesToTheExactDryInputAndBack)
{
    const double rate = 48000.0;
    auto engine = preparedEngine (rate, settings (1.0f, 0.5f, 1.0f));
    juce::AudioBuffer<float> in (2, 960 * 3);
    juce::Random r (8);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < in.getNumSamples(); ++n)
            in.setSample (c, n, r.nextFloat() - 0.5f);

    run (engine, in); // fill the delay lines
    engine.setParameters (settings (1.0f, 0.5f, 1.0f, 1.0f, true));
    const auto out = run (engine, in);
    const int fade = (int) (0.02 * rate);
    for (int c = 0; c < 2; ++c)
    {
        // The fade takes 960 samples and ends at index 959. Index 958 must still differ from the
        // input, which catches a fade that is too short, and from 959 on the output must equal the
        // input exactly.
        EXPECT_NE (out.getSample (c, fade - 2), in.getSample (c, fade - 2));
        for (int n = fade - 1; n < in.getNumSamples(); ++n)
            ASSERT_EQ (out.getSample (c, n), in.getSample (c, n)) << n;
    }

    engine.setParameters (settings (1.0f, 0.5f, 1.0f, 1.0f, false));
    const auto back = run (engine, in);
    // Index 1920 lies well past the 960-sample fade back, so the chorus must be heard again there.
    EXPECT_NE (back.getSample (0, 2 * fade), in.getSample (0, 2 * fade));
}

TEST (ChorusEngine, preparedWhileBypassedStartsDryWithoutAFade)
{
    // Bypass is already set when prepare() runs, so even the first sample has to be dry.
    auto engine = preparedEngine (44100.0, settings (1.0f, 0.5f, 1.0f, 1.0f, true));
    juce::AudioBuffer<float> in (2, 64);
    for (int n = 0; n < 64; ++n)
        in.setSample (0, n, std::sin (n * 0.1f)), in.setSample (1, n, 0.25f);
    const auto out = run (engine, in);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 64; ++n)
            ASSERT_EQ (out.getSample (c, n), in.getSample (c, n));
}

TEST (ChorusEngine, unpreparedEngineLeavesAudioUntouched)
{
    ChorusEngine engine;
    juce::AudioBuffer<float> in (2, 128);
    for (int n = 0; n < 128; ++n)
        in.setSample (0, n, 0.5f), in.setSample (1, n, -0.5f);
    const auto out = run (engine, in);
    for (int n = 0; n < 128; ++n)
    {
        ASSERT_EQ (out.getSample (0, n), 0.5f);
        ASSERT_EQ (out.getSample (1, n), -0.5f);
    }
}

TEST (ChorusEngine, readPositionRoundingUpToTheBufferEndWrapsToTheStart)
{
    auto engine = preparedEngine (48000.0, settings (0.5f, 0.3f, 1.0f), 1);
    // One sample is enough: readInterpolated() takes a delay behind the write position, so with
    // that position at 1 a delay of 1 reads index 0.
    juce::AudioBuffer<float> in (1, 1);
    in.setSample (0, 0, 0.75f); // written at index 0; the write position moves to 1
    run (engine, in);
    // 1 - (1 + tiny) is a tiny negative number that becomes exactly bufferLength when wrapped.
    EXPECT_FLOAT_EQ (engine.readInterpolated (0, 1.0 + 1e-17), 0.75f);
    EXPECT_FLOAT_EQ (engine.readInterpolated (0, 1.0 + 1e-12), 0.75f);
}

TEST (ChorusEngine, processAllocatesNothing)
{
    auto engine = preparedEngine (48000.0, settings (0.5f, 0.3f, 0.5f));
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    // Created after the engine and the buffer so that their own allocations are not counted.
    corvane::test::ScopedAllocationCounter counter;
    for (int i = 0; i < 100; ++i)
    {
        // The rate changes on each pass, from 0.5 up to 1.49 Hz, so parameter updates are covered
        // by the count too.
        engine.setParameters (settings (0.5f + (float) i * 0.01f, 0.3f, 0.5f));
        engine.process (buffer);
    }
    EXPECT_EQ (counter.count(), 0u);
}
