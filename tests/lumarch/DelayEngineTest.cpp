#include "EngineTestSupport.h"

#include "support/AllocationCounter.h"
#include "support/BufferChecks.h"
#include "support/NoiseBuffer.h"
#include "support/RateChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

using namespace lumarch;
using namespace lumarch::test;

namespace
{
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();
constexpr double nanD = std::numeric_limits<double>::quiet_NaN();
constexpr double infD = std::numeric_limits<double>::infinity();

using corvane::test::allFinite;

using corvane::test::noiseBuffer;
} // namespace

TEST (DelayEngine, targetDelayFollowsTimeOrTempo)
{
    struct Case
    {
        bool sync;
        int division;
        double bpm;
        float timeMs;
        double sampleRate;
        double expectedMs;
        float expectedSamples;
    };
    const Case cases[] = {
        { true, 2, 120.0, 450.0f, 48000.0, 500.0, 24000.0f },
        { true, 2, 10.0, 450.0f, 48000.0, 500.0, 24000.0f },     // outside the tempo range: 120
        { true, 2, 0.0, 450.0f, 48000.0, 500.0, 24000.0f },
        { true, 2, nanD, 450.0f, 48000.0, 500.0, 24000.0f },
        { true, 2, infD, 450.0f, 48000.0, 500.0, 24000.0f },
        { true, 2, 1000.0, 450.0f, 48000.0, 500.0, 24000.0f },
        { true, 2, 999.0, 450.0f, 48000.0, 60000.0 / 999.0, 2883.0f },
        { true, 2, 20.0, 450.0f, 48000.0, 3000.0, 144000.0f },
        { true, 0, 20.0, 450.0f, 48000.0, 4000.0, 192000.0f },   // 12000 ms asked, 4000 given
        { true, 11, 120.0, 450.0f, 48000.0, 250.0 / 3.0, 4000.0f },
        { true, 6, 120.0, 450.0f, 48000.0, 750.0, 36000.0f },
        { true, 12, 120.0, 450.0f, 48000.0, 500.0, 24000.0f },   // unknown division: 1 beat
        { true, 2, 96.0, 450.0f, 44100.0, 625.0, 27563.0f },     // 27562.5 rounds away from zero
        { false, 2, 120.0, 15.015625f, 32000.0, 15.015625, 481.0f }, // 480.5 rounds away from zero
        { false, 2, 120.0, 1.0f, 48000.0, 1.0, 48.0f },
        { false, 2, 120.0, 0.2f, 48000.0, 1.0, 48.0f },          // below 1 ms
        { false, 2, 120.0, 1.0f, 4000.0, 1.0, 7.0f },            // never fewer than 7 samples
        { false, 2, 120.0, 450.0f, 44100.0, 450.0, 19845.0f },
        { false, 2, 120.0, 5000.0f, 48000.0, 4000.0, 192000.0f },
        { false, 2, 120.0, nanF, 48000.0, 1.0, 48.0f },          // no time at all: the shortest
    };

    for (const auto& c : cases)
    {
        auto s = plainSettings();
        s.sync = c.sync;
        s.division = c.division;
        s.bpm = c.bpm;
        s.timeMs = c.timeMs;
        DelayEngine engine;
        prepareWith (engine, s, c.sampleRate);
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << " division " << c.division << " bpm " << c.bpm
                                         << " time " << c.timeMs << " rate " << c.sampleRate);
        EXPECT_NEAR (engine.targetDelayMs(), c.expectedMs, 1e-9);
        EXPECT_EQ (engine.targetDelaySamples(), c.expectedSamples);
        EXPECT_FLOAT_EQ (engine.getEffectiveDelayMs(), (float) (c.expectedSamples * 1000.0 / c.sampleRate));
    }
}

TEST (DelayEngine, prepareSizesTheLinesForTheLongestDelay)
{
    const std::pair<double, int> cases[] = {
        { 22050.0, 131072 },
        { 44100.0, 262144 },
        { 48000.0, 262144 },
        { 88200.0, 524288 },
        { 96000.0, 524288 },
        { 192000.0, 1048576 },
    };
    for (auto [rate, length] : cases)
    {
        DelayEngine engine;
        prepareWith (engine, plainSettings(), rate);
        EXPECT_TRUE (engine.isPrepared());
        EXPECT_EQ (engine.getLineLength(), length) << rate;
        EXPECT_EQ (engine.getCrossfadeLength(), (int) (0.05 * rate)) << rate;
    }

    for (double bad : { 0.0, -44100.0, nanD, infD, 2.0e6 })
    {
        DelayEngine engine;
        prepareWith (engine, plainSettings(), bad);
        EXPECT_FALSE (engine.isPrepared()) << bad;
        auto buffer = noiseBuffer (2, 256, 3, 0.5f);
        const auto copy = buffer;
        engine.process (buffer); // unprepared: the audio is left alone
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < 256; ++n)
                ASSERT_EQ (buffer.getSample (c, n), copy.getSample (c, n));
    }
}

TEST (DelayEngine, snapshotFeedbackIsLimited)
{
    const std::pair<float, float> cases[] = {
        { 2.0f, 0.95f },
        { 0.95f, 0.95f },
        { 0.5f, 0.5f },
        { 0.0f, 0.0f },
        { -1.0f, 0.0f },
        { nanF, 0.0f },
        { infF, 0.95f },
    };
    for (auto [given, used] : cases)
    {
        DelayEngine engine;
        auto s = plainSettings();
        s.feedback = given;
        engine.setParameters (s);
        EXPECT_EQ (engine.getSettings().feedback, used) << given;
    }
}

TEST (DelayEngine, pureHelpers)
{
    EXPECT_EQ (DelayEngine::onePoleCoefficient (21600.0, 48000.0), 1.0f);
    EXPECT_EQ (DelayEngine::onePoleCoefficient (48000.0, 48000.0), 1.0f);
    EXPECT_FLOAT_EQ (DelayEngine::onePoleCoefficient (4000.0, 48000.0), (float) poleCoefficient (4000.0, 48000.0));
    EXPECT_FLOAT_EQ (DelayEngine::onePoleCoefficient (0.2, 48000.0), (float) poleCoefficient (1.0, 48000.0));

    const std::pair<float, double> clips[] = {
        { 0.5f, 0.5 },
        { -0.9f, -0.9 },
        { 0.95f, 0.9 + 0.1 * std::tanh (0.5) },
        { -2.0f, -(0.9 + 0.1 * std::tanh (11.0)) },
        { 1.0e30f, 1.0 },
    };
    for (auto [x, y] : clips)
    {
        EXPECT_NEAR (DelayEngine::softClip (x), y, 1e-7) << x;
        EXPECT_LE (std::abs (DelayEngine::softClip (x)), 1.0f);
    }
}

// With no ageing the feedback tap reads 4 samples ahead and the four all-passes are one-sample
// delays, so every repeat lands exactly one delay after the previous one, scaled by the
// feedback and the 8 Hz low cut at the head of the chain.
TEST (DelayEngine, clearModeRepeatsAtExactSpacing)
{
    const double rate = 48000.0;
    const int delay = 12000; // 250 ms
    auto s = plainSettings();
    s.mode = 2; // start in Drift: switching to Clear must ramp ageing and wander fully away
    s.age = 0.8f;
    s.wander = 0.9f;
    s.timeMs = 250.0f;
    s.feedback = 0.5f;
    DelayEngine engine;
    prepareWith (engine, s, rate);

    s.mode = 0;
    juce::AudioBuffer<float> silence (2, (int) (0.6 * rate));
    silence.clear();
    processInBlocks (engine, silence, 480, s);

    // Below the soft clip's 0.9 knee, so the chain is linear.
    auto buffer = impulses (2, 5 * delay + 200, { 0 }, 0.5f);
    processInBlocks (engine, buffer, 480, s);

    const auto toneCoeff = poleCoefficient (20000.0, rate);
    const auto lowCut = poleCoefficient (30.0, rate);
    const auto dcBlock = poleCoefficient (8.0, rate);

    double expectedPeak = 0.5 * toneCoeff * (1.0 - lowCut);
    for (int k = 1; k <= 5; ++k)
    {
        for (int c = 0; c < 2; ++c)
        {
            const auto* data = buffer.getReadPointer (c);
            const auto* peak = std::max_element (data + k * delay - 200, data + k * delay + 199,
                                                 [] (float a, float b)
                                                 { return std::abs (a) < std::abs (b); });
            EXPECT_EQ (peak - data, k * delay) << "echo " << k;
            EXPECT_NEAR (data[k * delay], expectedPeak, 1e-5 * expectedPeak) << "echo " << k;
            EXPECT_LT (std::abs (data[k * delay - 1]), 1e-6 * expectedPeak) << "nothing arrives early, echo " << k;
        }
        expectedPeak *= 0.5 * (1.0 - dcBlock);
    }
}

TEST (DelayEngine, timeChangeCrossfadesWithRaisedCosine)
{
    // At 44.1 kHz the tone filter is fully open (20 kHz is above 0.45 fs), so the wet signal is
    // the crossfaded read through the 30 Hz low cut only.
    const double rate = 44100.0;
    const int length = 2205;                  // 50 ms
    const int oldDelay = 4410, newDelay = 3969; // 100 ms, 90 ms
    const int changeAt = 3200, secondChangeAt = 4224;

    auto s = plainSettings();
    s.timeMs = 100.0f;
    DelayEngine engine;
    prepareWith (engine, s, rate);

    const int total = 8000;
    auto buffer = impulses (2, total, { 0, 500 });
    std::vector<float> reportedMs;
    for (int start = 0; start < total; start += 64)
    {
        s.timeMs = start >= secondChangeAt ? 50.0f : start >= changeAt ? 90.0f
                                                                       : 100.0f;
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, 64);
        engine.setParameters (s);
        engine.process (block);
        reportedMs.push_back (engine.getEffectiveDelayMs());
    }

    std::vector<double> wet ((size_t) total, 0.0);
    const auto addEcho = [&] (int at, double gain)
    { wet[(size_t) at] += gain; };
    const auto weight = [&] (int t)
    { return 0.5 - 0.5 * std::cos ((double) (t - changeAt) / length * pi); };
    for (int source : { 0, 500 })
    {
        addEcho (source + newDelay, weight (source + newDelay));
        addEcho (source + oldDelay, 1.0 - weight (source + oldDelay));
    }

    const auto c = poleCoefficient (30.0, rate);
    double state = 0.0;
    for (int t = 0; t < total; ++t)
    {
        state += (wet[(size_t) t] - state) * c;
        const auto expected = wet[(size_t) t] - state;
        ASSERT_NEAR (buffer.getSample (0, t), expected, 2e-6) << t;
        ASSERT_NEAR (buffer.getSample (1, t), expected, 2e-6) << t;
    }

    // The new time is reported as soon as its crossfade starts; the third time waits for the
    // end of the running crossfade (sample 5405) and starts at the next sub-block, 5408.
    EXPECT_FLOAT_EQ (reportedMs[changeAt / 64 - 1], 100.0f);
    EXPECT_FLOAT_EQ (reportedMs[changeAt / 64], 90.0f);
    EXPECT_FLOAT_EQ (reportedMs[5312 / 64], 90.0f);
    EXPECT_FLOAT_EQ (reportedMs[5376 / 64], 50.0f); // the block 5376..5439 holds 5408
    EXPECT_FLOAT_EQ (engine.getEffectiveDelayMs(), 50.0f);
}

TEST (DelayEngine, modulationStaysWithinTheModesDepth)
{
    const double rate = 48000.0;
    const int delay = 24000;
    // Drift at full wander: up to 10 ms slow plus 2.5 ms flutter; Fade: a fifth squared of that.
    const std::pair<int, double> modes[] = { { 2, 12.5e-3 * rate }, { 1, 0.5e-3 * rate } };
    for (auto [mode, depth] : modes)
    {
        auto s = plainSettings();
        s.mode = mode;
        s.wander = 1.0f;
        s.timeMs = 500.0f;
        DelayEngine engine;
        prepareWith (engine, s, rate);

        bool displaced = false;
        for (int at : { 1000, 30000, 61000 })
        {
            auto buffer = impulses (2, at + delay + 1000, { at });
            processInBlocks (engine, buffer, 512, s);
            for (int c = 0; c < 2; ++c)
            {
                for (int n = at + 1; n < buffer.getNumSamples(); ++n)
                {
                    if (std::abs (buffer.getSample (c, n)) > 0.05f) // above the 30 Hz low cut's slow tail
                        EXPECT_LE (std::abs (n - at - delay), depth + 3.0) << "mode " << mode;
                }
                displaced = displaced || std::abs (buffer.getSample (c, at + delay)) < 0.9f;
            }
            engine.reset();
        }
        EXPECT_TRUE (displaced) << "mode " << mode;
    }
}

TEST (DelayEngine, nonFiniteWetIsSilencedAndTheEngineRecovers)
{
    // Two full-scale impulses overflow the ping-pong input sum: the left line holds an infinity
    // whose interpolated read is NaN.
    const double rate = 48000.0;
    const int delay = 480;
    auto s = plainSettings();
    s.timeMs = 10.0f;
    s.pingPong = true;
    s.mix = 0.5f;
    DelayEngine engine;
    prepareWith (engine, s, rate);

    auto first = impulses (2, 512, { 0 }, 3.0e38f);
    engine.setParameters (s);
    engine.process (first);

    ASSERT_TRUE (allFinite (first));
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (first.getSample (c, 0), 3.0e38f); // the dry part stays
        for (int n = 1; n < 512; ++n)
            ASSERT_EQ (first.getSample (c, n), 0.0f) << n; // wet silenced from the NaN on
    }

    // Cleared at the end of the block: a normal impulse echoes once, with nothing left over.
    auto second = impulses (2, 2048, { 0 });
    processInBlocks (engine, second, 512, s);
    ASSERT_TRUE (allFinite (second));
    auto reference = impulses (2, 2048, { 0 });
    DelayEngine fresh;
    prepareWith (fresh, s, rate);
    processInBlocks (fresh, reference, 512, s);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 2048; ++n)
            ASSERT_NEAR (second.getSample (c, n), reference.getSample (c, n), 1e-7) << n;
    EXPECT_GT (second.getSample (0, delay), 0.1f);
}

TEST (DelayEngine, nonFiniteInputSamplesCountAsSilence)
{
    auto s = plainSettings();
    s.timeMs = 10.0f;
    s.mix = 0.5f;
    s.feedback = 0.6f;
    DelayEngine engine, reference;
    prepareWith (engine, s, 48000.0);
    prepareWith (reference, s, 48000.0);

    auto input = noiseBuffer (2, 4800, 7, 0.5f);
    auto clean = input;
    struct Bad
    {
        int channel, sample;
        float value;
    };
    for (auto bad : { Bad { 0, 100, nanF }, Bad { 0, 200, infF }, Bad { 1, 300, -infF }, Bad { 1, 1500, nanF } })
    {
        input.setSample (bad.channel, bad.sample, bad.value);
        clean.setSample (bad.channel, bad.sample, 0.0f);
    }
    processInBlocks (engine, input, 256, s);
    processInBlocks (reference, clean, 256, s);

    ASSERT_TRUE (allFinite (input));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4800; ++n)
            ASSERT_EQ (input.getSample (c, n), clean.getSample (c, n)) << c << " " << n;
}

TEST (DelayEngine, oneChannelBufferGetsTheAverageOfBothSides)
{
    auto s = plainSettings();
    s.mode = 2;
    s.wander = 1.0f;
    s.age = 0.5f;
    s.feedback = 0.6f;
    s.pingPong = true;
    s.width = 2.0f;
    s.mix = 0.5f;
    s.timeMs = 30.0f;
    DelayEngine mono, stereo;
    prepareWith (mono, s, 48000.0);
    prepareWith (stereo, s, 48000.0);

    const int blocks = 60, blockSize = 480;
    const auto input = noiseBuffer (1, blocks * blockSize, 11, 0.7f);
    juce::AudioBuffer<float> one (1, blocks * blockSize), two (2, blocks * blockSize);
    one.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    two.copyFrom (0, 0, input, 0, 0, input.getNumSamples());
    two.copyFrom (1, 0, input, 0, 0, input.getNumSamples());

    for (int b = 0; b < blocks; ++b)
    {
        s.bypass = b >= 40; // fading out from block 40; 20 ms later fully bypassed
        const auto start = b * blockSize;
        juce::AudioBuffer<float> viewOne (one.getArrayOfWritePointers(), 1, start, blockSize);
        juce::AudioBuffer<float> viewTwo (two.getArrayOfWritePointers(), 2, start, blockSize);
        mono.setParameters (s);
        mono.process (viewOne);
        stereo.setParameters (s);
        stereo.process (viewTwo);
    }

    for (int n = 0; n < blocks * blockSize; ++n)
    {
        const auto average = (two.getSample (0, n) + two.getSample (1, n)) * 0.5f;
        if (n < 40 * blockSize)
            ASSERT_EQ (one.getSample (0, n), average) << n;
        else
            ASSERT_NEAR (one.getSample (0, n), average, 1e-6) << n;
    }
    EXPECT_TRUE (mono.isBypassed());
    for (int n = 43 * blockSize; n < blocks * blockSize; ++n)
        ASSERT_EQ (one.getSample (0, n), input.getSample (0, n));
}

TEST (DelayEngine, bypassFadesOutThenPassesAndReturnsWithoutOldEchoes)
{
    const double rate = 48000.0;
    auto s = plainSettings();
    s.timeMs = 25.0f; // 1200 samples, longer than the 20 ms output fade
    s.feedback = 0.7f;
    s.mix = 1.0f;
    DelayEngine engine;
    prepareWith (engine, s, rate);

    auto ringing = noiseBuffer (2, 4800, 5, 0.5f);
    processInBlocks (engine, ringing, 480, s);

    // Bypass on: the output fades to the input over 960 samples, then the input passes as is.
    s.bypass = true;
    auto during = noiseBuffer (2, 4800, 6, 0.5f);
    const auto input = during;
    processInBlocks (engine, during, 480, s);
    EXPECT_TRUE (engine.isBypassed());
    for (int c = 0; c < 2; ++c)
        for (int n = 960; n < 4800; ++n)
            ASSERT_EQ (during.getSample (c, n), input.getSample (c, n)) << n;

    // Bypass off: the lines start from silence and the input fades in over 15 ms (720 steps),
    // the output over 20 ms (960 steps).
    s.bypass = false;
    auto after = impulses (2, 4800, { 0 });
    processInBlocks (engine, after, 480, s);
    const auto wetPeak = poleCoefficient (20000.0, rate) * (1.0 - poleCoefficient (30.0, rate));
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (after.getSample (c, 0), 959.0 / 960.0, 1e-6); // dry, with the wet part fading in
        for (int n = 1; n < 1200; ++n)
            ASSERT_NEAR (after.getSample (c, n), 0.0f, 1e-9) << n;  // no echo of the earlier audio
        EXPECT_NEAR (after.getSample (c, 1200), wetPeak / 720.0, 1e-7);
    }
}

TEST (DelayEngine, resetWhileBypassedStartsBypassed)
{
    auto s = plainSettings();
    s.bypass = true;
    DelayEngine engine;
    prepareWith (engine, s, 48000.0);
    EXPECT_TRUE (engine.isBypassed());
    auto buffer = noiseBuffer (2, 512, 9, 0.5f);
    const auto input = buffer;
    engine.setParameters (s);
    engine.process (buffer);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 512; ++n)
            ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n));
}

TEST (DelayEngine, identicalAfterEveryPrepare)
{
    auto s = plainSettings();
    s.mode = 2;
    s.wander = 0.8f;
    s.age = 0.6f;
    s.feedback = 0.7f;
    s.pingPong = true;
    s.mix = 0.5f;
    s.width = 1.6f;
    DelayEngine engine;
    const auto input = noiseBuffer (2, 48000, 21, 0.5f);

    prepareWith (engine, s, 48000.0);
    auto first = input;
    processInBlocks (engine, first, 512, s);
    prepareWith (engine, s, 48000.0);
    auto second = input;
    processInBlocks (engine, second, 512, s);

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 48000; ++n)
            ASSERT_EQ (first.getSample (c, n), second.getSample (c, n)) << n;
}

TEST (DelayEngine, preparedAgainAtANewRateSoundsLikeAFreshEngine)
{
    // Tone and age below their ends, so the filters' coefficients depend on the rate.
    auto s = plainSettings();
    s.mode = 1;
    s.timeMs = 40.0f;
    s.feedback = 0.6f;
    s.tone = 0.4f;
    s.age = 0.5f;
    s.mix = 0.5f;
    const auto deviation = corvane::test::rateChangeDeviation<DelayEngine> (
        [&s] (DelayEngine& engine, double rate)
        { prepareWith (engine, s, rate); },
        [&s] (DelayEngine& engine, juce::AudioBuffer<float>& buffer)
        { processInBlocks (engine, buffer, 512, s); },
        0.5);
    EXPECT_EQ (deviation, 0.0f);
}

TEST (DelayEngine, processAllocatesNothing)
{
    auto s = plainSettings();
    s.mode = 2;
    s.wander = 1.0f;
    s.age = 1.0f;
    s.feedback = 0.95f;
    s.pingPong = true;
    s.sync = true;
    DelayEngine engine;
    prepareWith (engine, s, 48000.0);

    auto stereo = noiseBuffer (2, 512, 1, 1.0f);
    auto mono = noiseBuffer (1, 512, 2, 1.0f);
    auto overflow = impulses (2, 512, { 3 }, 3.0e38f);

    corvane::test::ScopedAllocationCounter counter;
    for (int block = 0; block < 400; ++block)
    {
        s.division = block % 12;
        s.bpm = block % 3 == 0 ? 0.0 : 60.0 + block;
        s.bypass = (block / 50) % 2 == 1;     // fades out, stands still, clears on return
        s.pingPong = (block / 30) % 2 == 0;
        engine.setParameters (s);
        engine.process (block % 7 == 0 ? mono : stereo);
        if (block == 120)
        {
            engine.setParameters (s);
            engine.process (overflow);        // the guard's clear
        }
        if (block == 200)
            engine.reset();
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (DelayEngine, fullFeedbackWithFullScaleNoiseStaysBounded)
{
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int mode : { 0, 2 })
        {
            auto s = plainSettings();
            s.mode = mode;
            s.feedback = 0.95f;
            s.age = mode == 0 ? 0.0f : 1.0f;
            s.wander = mode == 0 ? 0.0f : 1.0f;
            s.tone = 1.0f;
            s.width = 2.0f;
            s.mix = 0.5f;
            s.pingPong = mode == 2;
            s.timeMs = 37.0f;
            DelayEngine engine;
            prepareWith (engine, s, rate);

            const int blockSize = 1024;
            auto block = noiseBuffer (2, blockSize, 17, 1.0f);
            const auto source = block;
            float peak = 0.0f;
            bool finite = true;
            const auto blocks = (int) (30.0 * rate) / blockSize;
            for (int b = 0; b < blocks; ++b)
            {
                block.makeCopyOf (source, true);
                // Noise that does not repeat with the block: flip the sign on a pseudo-random pattern.
                if ((b * 2654435761u) & 0x100000u)
                    block.applyGain (-1.0f);
                engine.setParameters (s);
                engine.process (block);
                finite = finite && allFinite (block);
                peak = std::max (peak, block.getMagnitude (0, blockSize));
            }
            EXPECT_TRUE (finite) << rate << " mode " << mode;
            EXPECT_LT (peak, 10.0f) << rate << " mode " << mode;
        }
    }
}

TEST (DelayEngine, tempoChangingEveryBlockStaysInRange)
{
    auto s = plainSettings();
    s.sync = true;
    s.mode = 1;
    s.feedback = 0.8f;
    s.mix = 0.5f;
    DelayEngine engine;
    prepareWith (engine, s, 48000.0);

    const double tempos[] = { 0.0, 10.0, 1000.0, nanD, infD, -infD, 20.0, 999.0, 120.0, 61.7, 1.0e300, -5.0 };
    juce::Random random (4);
    for (int b = 0; b < 3000; ++b)
    {
        s.bpm = tempos[b % 12];
        s.division = (b * 7) % 13 - 1; // includes -1 and 12
        const auto n = 1 + random.nextInt (700);
        auto block = noiseBuffer (2, n, b, 1.0f);
        engine.setParameters (s);
        engine.process (block);
        ASSERT_TRUE (allFinite (block)) << b;
        const auto ms = engine.getEffectiveDelayMs();
        ASSERT_GE (ms, 1.0f) << b;
        ASSERT_LE (ms, 4000.0f) << b;
    }
}

namespace
{
/** |H| at hz of the one-pole low-pass y += (x - y) c. */
double lowPassGain (double c, double hz, double rate)
{
    const auto w = 2.0 * pi * hz / rate;
    return c / std::abs (std::complex<double> (1.0, 0.0) - (1.0 - c) * std::polar (1.0, -w));
}

/** |H| at hz of the high-pass made by subtracting that low-pass from its input. */
double highPassGain (double c, double hz, double rate)
{
    const auto w = 2.0 * pi * hz / rate;
    const auto z = std::polar (1.0, -w);
    return std::abs ((1.0 - z) / (1.0 - (1.0 - c) * z));
}

double rms (const juce::AudioBuffer<float>& b, int channel, int from, int count)
{
    double sum = 0.0;
    for (int n = from; n < from + count; ++n)
        sum += (double) b.getSample (channel, n) * b.getSample (channel, n);
    return std::sqrt (sum / count);
}
} // namespace

TEST (DelayEngine, fullAgeingCutsTheRepeatsBelowTheHighPassCorner)
{
    // Full ageing in Fade: every pass through the feedback path meets the 8 Hz low cut, the
    // 1200 Hz low-pass and the high-pass at 140 Hz, so a 140 Hz tone comes back from the second
    // echo on at that chain's gain times the feedback. Quiet enough for the saturation to be linear.
    const double rate = 48000.0;
    const int delay = 24000; // 500 ms
    const double hz = 140.0;
    auto s = plainSettings();
    s.mode = 1;
    s.age = 1.0f;
    s.timeMs = 500.0f;
    s.feedback = 0.5f;
    DelayEngine engine;
    prepareWith (engine, s, rate);
    juce::AudioBuffer<float> silence (2, (int) (0.6 * rate));
    silence.clear();
    processInBlocks (engine, silence, 480, s);

    const int burst = 12000;
    juce::AudioBuffer<float> buffer (2, 3 * delay);
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < burst; ++n)
            buffer.setSample (c, n, 0.01f * (float) std::sin (2.0 * pi * hz * n / rate));
    processInBlocks (engine, buffer, 480, s);

    const auto chain = highPassGain (poleCoefficient (8.0, rate), hz, rate)
        * lowPassGain (poleCoefficient (1200.0, rate), hz, rate)
        * highPassGain (poleCoefficient (140.0, rate), hz, rate);
    // Windows well inside each echo of the burst, past the filters' settling.
    const auto first = rms (buffer, 0, delay + 4000, 6000);
    const auto second = rms (buffer, 0, 2 * delay + 4000, 6000);
    EXPECT_NEAR (second / first, 0.5 * chain, 0.02 * 0.5 * chain);
}

TEST (DelayEngine, pingPongRepeatsOfACentredInputMatchThePlainOnes)
{
    // The ping-pong input is the mono sum (L + R) / 2, so a centred input repeats on the left
    // at the level its plain repeat has.
    const double rate = 48000.0;
    const int delay = 12000;
    double energy[2] {};
    for (int pingPong = 0; pingPong < 2; ++pingPong)
    {
        auto s = plainSettings();
        s.timeMs = 250.0f;
        s.pingPong = pingPong == 1;
        DelayEngine engine;
        prepareWith (engine, s, rate);
        juce::AudioBuffer<float> silence (2, (int) (0.6 * rate));
        silence.clear();
        processInBlocks (engine, silence, 480, s);

        auto buffer = impulses (2, delay + 400, { 0 }, 0.5f);
        processInBlocks (engine, buffer, 480, s);
        for (int n = delay - 10; n < delay + 400; ++n)
            energy[pingPong] += (double) buffer.getSample (0, n) * buffer.getSample (0, n);
    }
    ASSERT_GT (energy[0], 0.0);
    EXPECT_NEAR (energy[1] / energy[0], 1.0, 1e-3);
}
