#include "RhythmEngine.h"
#include "support/AllocationCounter.h"
#include "support/BufferChecks.h"
#include "support/RateChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace threnby;

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

// Fields not set here keep the defaults of ParameterSnapshot. The free-rate case of the phase lock
// test counts on sync being off by default.
ParameterSnapshot settings (int mode, float depth, float rateHz = 1.0f)
{
    ParameterSnapshot s;
    s.mode = mode;
    s.depth = depth;
    s.rateHz = rateHz;
    return s;
}

ParameterSnapshot synced (int mode, int division, float depth = 1.0f)
{
    auto s = settings (mode, depth);
    s.sync = true;
    s.division = division;
    return s;
}

// The settings go in before prepare, so the engine starts at them instead of ramping towards them.
// Tests that compare from the very first sample depend on this order.
std::unique_ptr<RhythmEngine> prepared (const ParameterSnapshot& s, double sampleRate = 48000.0)
{
    auto engine = std::make_unique<RhythmEngine>();
    engine->setParameters (s);
    engine->prepare (sampleRate);
    return engine;
}

// The two flags are whether the host gave a position and whether it is playing. Both are true
// here, which the phase lock needs.
TransportInfo playingAt (double ppq, double bpm = 120.0)
{
    return { bpm, true, ppq, true };
}

// Samples lie in [-0.5, 0.5). The generator is seeded and filled channel by channel, so the same
// size and seed give the same noise on each run.
juce::AudioBuffer<float> noise (int channels, int numSamples, juce::int64 seed = 1)
{
    juce::AudioBuffer<float> b (channels, numSamples);
    juce::Random random (seed);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < numSamples; ++n)
            b.setSample (c, n, random.nextFloat() - 0.5f);
    return b;
}

juce::AudioBuffer<float> constant (int channels, int numSamples, float value)
{
    juce::AudioBuffer<float> b (channels, numSamples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (b.getWritePointer (c), value, numSamples);
    return b;
}

// Runs the buffer through the engine in blocks, with the same settings and transport each block
// (the position, when playing, advancing with the samples).
void run (RhythmEngine& engine, juce::AudioBuffer<float>& buffer, const ParameterSnapshot& s, int blockSize = 512,
          TransportInfo transport = {})
{
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, buffer.getNumSamples() - start);
        // The view points into the caller's samples without copying them, so process writes its
        // result straight into the buffer. The last view is shorter when the block size does not
        // divide the length.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        engine.setParameters (s);
        engine.process (view, transport);
        if (transport.isPlaying)
            transport.ppqPosition += n / engine.getSampleRate() * transport.bpm / 60.0;
    }
}

using corvane::test::allFinite;

// Both buffers need the same channels and length. A NaN difference leaves worst as it was, because
// std::max keeps its first argument when the comparison is false, so tests that feed bad values
// also call allFinite. The from argument skips samples during which the two signals may still
// differ.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    float worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int n = from; n < a.getNumSamples(); ++n)
            worst = std::max (worst, std::abs (a.getSample (c, n) - b.getSample (c, n)));
    return worst;
}
} // namespace

TEST (RhythmEngine, depthZeroIsTransparentInEveryMode)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        auto engine = prepared (settings (mode, 0.0f, 3.0f));
        const auto input = noise (2, 4800);
        auto buffer = input;
        run (*engine, buffer, settings (mode, 0.0f, 3.0f));
        EXPECT_LT (maxDifference (buffer, input), 1e-6f) << "mode " << mode;
    }
}

TEST (RhythmEngine, breathFollowsTheSmoothedCurveReadHalfAMillisecondAhead)
{
    // A constant input shows the gain: the raised cosine read 0.5 ms ahead, through a one-pole
    // of 0.5 ms, times the makeup gain of 1.2779; the smoothing starts from the gain at phase 0.
    const auto s = settings (0, 1.0f, 2.0f);
    auto engine = prepared (s);
    auto buffer = constant (2, 48000, 1.0f);
    run (*engine, buffer, s);

    // The mean square of a full-depth raised cosine is 0.25 + 0.125 = 0.375. The power -0.25 is
    // one over the square root of the RMS, so the makeup restores only half of the level loss in
    // decibels.
    const auto makeup = std::pow (0.375, -0.25);
    // 0.5 ms at 48 kHz is 24 samples, which gives a coefficient of about 0.0408 per sample.
    const auto k = 1.0 - std::exp (-1.0 / 24.0);
    double smoothed = 0.0, phase = 0.0;
    float worst = 0.0f;
    for (int n = 0; n < buffer.getNumSamples(); ++n)
    {
        // At 2 Hz, 0.5 ms is 0.001 of a cycle. The curve is read before the phase advances, so the
        // first sample belongs to phase 0 plus the read-ahead; swapping the two steps would shift
        // the reference by one sample.
        smoothed += (0.5 - 0.5 * std::cos (2.0 * pi * (phase + 2.0 * 0.0005)) - smoothed) * k;
        phase += 2.0 / 48000.0;
        for (int c = 0; c < 2; ++c)
            worst = std::max (worst, (float) std::abs (buffer.getSample (c, n) - smoothed * makeup));
    }
    EXPECT_LT (worst, 2e-5f);
}

TEST (RhythmEngine, phaseAdvancesAtTheRateAtEverySampleRate)
{
    for (const double sampleRate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto s = settings (3, 0.8f, 1.25f);
        auto engine = prepared (s, sampleRate);
        // As many samples as the sample rate make one second, so 1.25 Hz must end at phase 1.25.
        // The published phase goes past 1 because it wraps at 2. Blocks of 333 divide none of
        // these rates, so a short last block is covered too.
        auto buffer = noise (2, (int) sampleRate);
        run (*engine, buffer, s, 333);
        EXPECT_TRUE (allFinite (buffer));
        EXPECT_NEAR (engine->getPublishedPhase(), 1.25, 1e-7);
        EXPECT_DOUBLE_EQ (engine->getPublishedRate(), 1.25);
    }
}

TEST (RhythmEngine, preparedAgainAtANewRateSoundsLikeAFreshEngine)
{
    // Stutter at 150 % width: the phase increment, the gain smoothing, the edges and the side
    // filter all follow the rate.
    auto s = settings (3, 0.8f, 3.0f);
    s.width = 1.5f;
    const auto deviation = corvane::test::rateChangeDeviation<RhythmEngine> (
        [&s] (RhythmEngine& engine, double rate)
        {
            engine.setParameters (s);
            engine.prepare (rate);
        },
        [&s] (RhythmEngine& engine, juce::AudioBuffer<float>& buffer)
        { run (engine, buffer, s); }, 0.5);
    EXPECT_EQ (deviation, 0.0f);
}

TEST (RhythmEngine, rateFromTheFreeParameterOrTheTempo)
{
    const struct
    {
        bool sync;
        float rateHz;
        int division;
        double bpm, expected;
    } cases[] = {
        { true, 1.0f, 2, 120.0, 2.0 },
        { true, 1.0f, 11, 120.0, 12.0 },
        { true, 1.0f, 0, 120.0, 0.5 },
        { true, 1.0f, 6, 90.0, 1.0 },
        { true, 1.0f, 11, 999.0, 99.9 },
        { true, 1.0f, 0, 20.0, 20.0 / 240.0 },
        { true, 1.0f, 2, 15.0, 2.0 },
        { true, 1.0f, 2, 999.5, 2.0 },
        { true, 1.0f, 2, 0.0, 2.0 },
        { true, 1.0f, 2, -120.0, 2.0 },
        { true, 1.0f, 2, (double) notANumber, 2.0 },
        { true, 1.0f, 14, 120.0, 2.0 }, // no such division: 1 beat
        { false, 3.2f, 2, 120.0, 3.2 },
        { false, 100.0f, 2, 120.0, 40.0 },
        { false, 0.001f, 2, 120.0, 0.01 },
        { false, notANumber, 2, 120.0, 0.01 },
    };
    for (const auto& c : cases)
    {
        auto s = settings (0, 0.5f, c.rateHz);
        s.sync = c.sync;
        s.division = c.division;
        RhythmEngine engine;
        engine.setParameters (s);
        EXPECT_NEAR (engine.currentRateHz (c.bpm), c.expected, 1e-6) << c.bpm << " BPM, division " << c.division;
    }
}

TEST (RhythmEngine, phaseLocksToTheHostPositionOnlyWhenItCan)
{
    // One division is one unit of phase: after a one-sample block the phase is the lock plus
    // one increment, or (no lock) one increment from 0.
    const auto nanPosition = std::numeric_limits<double>::quiet_NaN();
    const auto infPosition = std::numeric_limits<double>::infinity();
    // The lock is the position counted in divisions, modulo 2. Quarter 3.0 gives 3 mod 2 = 1,
    // position -0.5 wraps up to 1.5, bars at 5.25 give 5.25 / 4 = 1.3125, and triplets at 1.5 give
    // 4.5 mod 2 = 0.5. A tempo that is rejected also gives up the lock, and the phase then runs at
    // the 120 BPM rate.
    const struct
    {
        const char* what;
        ParameterSnapshot s;
        TransportInfo transport;
        double expected;
    } cases[] = {
        { "quarter at 3.0", synced (0, 2), playingAt (3.0), 1.0 + 2.0 / 48000.0 },
        { "pre-roll", synced (0, 2), playingAt (-0.5), 1.5 + 2.0 / 48000.0 },
        { "eighths at 3.0", synced (0, 3), playingAt (3.0), 4.0 / 48000.0 },
        { "bars at 5.25", synced (0, 0), playingAt (5.25), 1.3125 + 0.5 / 48000.0 },
        { "triplets", synced (0, 10), playingAt (1.5), 0.5 + 6.0 / 48000.0 },
        { "stopped", synced (0, 2), { 120.0, true, 3.0, false }, 2.0 / 48000.0 },
        { "no position", synced (0, 2), { 120.0, false, 0.0, true }, 2.0 / 48000.0 },
        { "tempo too slow", synced (0, 2), playingAt (3.0, 15.0), 2.0 / 48000.0 },
        { "tempo not a number", synced (0, 2), playingAt (3.0, nanPosition), 2.0 / 48000.0 },
        { "position not a number", synced (0, 2), playingAt (nanPosition), 2.0 / 48000.0 },
        { "position infinite", synced (0, 2), playingAt (infPosition), 2.0 / 48000.0 },
        { "free rate", settings (0, 1.0f, 1.0f), playingAt (3.0), 1.0 / 48000.0 },
    };
    for (const auto& c : cases)
    {
        // A new engine for each case makes the phase start at 0, which the expected values without
        // a lock rely on.
        auto engine = prepared (c.s);
        juce::AudioBuffer<float> one (2, 1);
        one.clear();
        engine->process (one, c.transport);
        EXPECT_NEAR (engine->getPublishedPhase(), c.expected, 1e-12) << c.what;
        EXPECT_TRUE (allFinite (one)) << c.what;
    }

    // A loop: the position jumps back and the phase follows.
    auto engine = prepared (synced (0, 2));
    // Two blocks on one engine: 7.25 mod 2 is 1.25, and position 2.0 is phase 0 again. The
    // published phase is the one at the end of the block, hence the 64 increments on top.
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    engine->process (block, playingAt (7.25));
    EXPECT_NEAR (engine->getPublishedPhase(), 1.25 + 64 * 2.0 / 48000.0, 1e-12);
    engine->process (block, playingAt (2.0));
    EXPECT_NEAR (engine->getPublishedPhase(), 64 * 2.0 / 48000.0, 1e-12);
}

TEST (RhythmEngine, aBadHostPositionDoesNotStopTheModulation)
{
    // The position is NaN or infinite for one block; afterwards the engine must be exactly in
    // step again with one that always saw good positions.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        const auto s = synced (0, 2, 1.0f);
        // Both engines get the same input and settings and differ only in the position of block
        // 10, so a lasting difference can come only from that one.
        auto clean = prepared (s);
        auto hurt = prepared (s);
        const auto input = constant (2, 512 * 100, 0.5f);
        auto a = input, b = input;
        for (int block = 0; block < 100; ++block)
        {
            // At 120 BPM two quarters pass each second, so the position is the block's start time
            // in seconds times 2, exactly where a free-running phase would be.
            const auto ppq = block * 512 / 48000.0 * 2.0;
            juce::AudioBuffer<float> va (a.getArrayOfWritePointers(), 2, block * 512, 512);
            juce::AudioBuffer<float> vb (b.getArrayOfWritePointers(), 2, block * 512, 512);
            clean->setParameters (s);
            clean->process (va, playingAt (ppq));
            hurt->setParameters (s);
            hurt->process (vb, playingAt (block == 10 ? bad : ppq));
        }
        EXPECT_TRUE (allFinite (b));
        // Block 10 may differ, and block 11 is left for the gain smoothing to settle; from block
        // 12 on the two must agree.
        EXPECT_LT (maxDifference (a, b, 512 * 12), 1e-5f);
        // Agreement alone would also hold if both engines had stopped modulating. On a constant
        // 0.5, Breath at full depth must come close to zero once per cycle, and the samples left
        // cover nearly two cycles at 2 Hz.
        float lowest = 1.0f;
        for (int n = 512 * 12; n < b.getNumSamples(); ++n)
            lowest = std::min (lowest, std::abs (b.getSample (0, n)));
        EXPECT_LT (lowest, 0.05f) << "still modulating at full depth";
    }
}

TEST (RhythmEngine, aNonFiniteInputSampleIsReplacedAndTheEngineRecovers)
{
    // Breath at full depth, 2 Hz, width 150 %: one bad sample on the left, the right or both
    // channels, then the output must match an engine that was given silence there, within a few
    // chunks. Each channel reaches the side filter, so each must be checked.
    struct Hit
    {
        const char* name;
        bool left, right;
    };
    const Hit hits[] = { { "left", true, false }, { "right", false, true }, { "both", true, true } };
    for (const auto& hit : hits)
        for (const float bad : { notANumber, infinite, -infinite })
        {
            for (const bool widthAtUnityWhenHit : { false, true })
            {
                SCOPED_TRACE (std::string (hit.name) + " " + std::to_string (bad)
                              + (widthAtUnityWhenHit ? " at width 100 %" : " at width 150 %"));
                auto s = settings (0, 1.0f, 2.0f);
                s.width = widthAtUnityWhenHit ? 1.0f : 1.5f;
                auto hurt = prepared (s);
                auto clean = prepared (s);

                constexpr int total = 256 * 188;
                const auto input = noise (2, total, 3);
                auto a = input, b = input;
                for (int c = 0; c < 2; ++c)
                    if (c == 0 ? hit.left : hit.right)
                    {
                        a.setSample (c, 1000, bad);
                        b.setSample (c, 1000, 0.0f);
                    }
                auto wide = s;
                wide.width = 1.5f;
                for (int start = 0; start < total; start += 256)
                {
                    const auto& now = start < 2048 ? s : wide;
                    juce::AudioBuffer<float> va (a.getArrayOfWritePointers(), 2, start, 256);
                    juce::AudioBuffer<float> vb (b.getArrayOfWritePointers(), 2, start, 256);
                    hurt->setParameters (now);
                    hurt->process (va, {});
                    clean->setParameters (now);
                    clean->process (vb, {});
                }

                EXPECT_TRUE (allFinite (a));
                for (int c = 0; c < 2; ++c)
                {
                    if (c == 0 ? hit.left : hit.right)
                        EXPECT_EQ (a.getSample (c, 1000), 0.0f) << "a bad sample comes out as silence";
                    else
                        EXPECT_EQ (a.getSample (c, 1000), input.getSample (c, 1000)) << "its partner stays dry";
                }
                EXPECT_LT (maxDifference (a, b, 1000 + 10 * 32), 1e-3f);

                // Modulating: the output departs from the dry input by far more than rounding.
                for (int c = 0; c < 2; ++c)
                {
                    float departure = 0.0f;
                    for (int n = 4000; n < total; ++n)
                        departure = std::max (departure, std::abs (a.getSample (c, n) - input.getSample (c, n)));
                    EXPECT_GT (departure, 0.2f) << "channel " << c;
                }
            }
        }
}

TEST (RhythmEngine, aNonFiniteRightSampleAmongAChunksLastFewIsCaught)
{
    // Host blocks that are not a multiple of four: the bad sample sits among the chunk's last
    // samples, past its groups of four. As above, the bad sample comes out as silence, its
    // partner dry, and the engine goes on as one that was given silence there.
    struct Case
    {
        int blockSize, offset;
    };
    const Case cases[] = { { 30, 28 }, { 30, 29 }, { 31, 30 }, { 29, 28 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("block " + std::to_string (c.blockSize) + ", offset " + std::to_string (c.offset));
        auto s = settings (0, 1.0f, 2.0f);
        s.width = 1.5f;
        auto hurt = prepared (s);
        auto clean = prepared (s);
        const auto input = noise (2, c.blockSize * 200, 4);
        const auto at = c.blockSize * 40 + c.offset;
        auto a = input, b = input;
        a.setSample (1, at, notANumber);
        b.setSample (1, at, 0.0f);
        run (*hurt, a, s, c.blockSize);
        run (*clean, b, s, c.blockSize);

        EXPECT_TRUE (allFinite (a));
        EXPECT_EQ (a.getSample (1, at), 0.0f);
        EXPECT_EQ (a.getSample (0, at), input.getSample (0, at));
        EXPECT_LT (maxDifference (a, b, at + 10 * 32), 1e-3f);
    }
}

TEST (RhythmEngine, modeChangesCrossfadeOver30Milliseconds)
{
    // One-sample blocks, so the makeup gain in use can be read after every sample and divided
    // out. Stutter at shape 50 % is fully open between 0.095 and 0.5 of a cycle, so its gain is
    // exactly 1 while the fades below run.
    const auto base = settings (0, 0.8f, 0.5f);
    auto as = [&] (int mode)
    {
        auto s = base;
        s.mode = mode;
        return s;
    };
    // One engine changes mode while three stay in theirs. They are stepped together at the same
    // rate, so their phases match and the steady ones supply the gains that the crossfade should
    // mix.
    auto switching = prepared (as (0));
    auto breath = prepared (as (0));
    auto stutter = prepared (as (3));
    auto tide = prepared (as (1));

    juce::AudioBuffer<float> one (2, 1);
    // The shared buffer must be refilled for each call, since process overwrites it. The makeup
    // gain is read straight after the sample it was applied to; with longer blocks it could have
    // moved on by the time it was read.
    auto step = [&] (RhythmEngine& engine, const ParameterSnapshot& s)
    {
        one.setSample (0, 0, 1.0f);
        one.setSample (1, 0, 1.0f);
        engine.setParameters (s);
        engine.process (one, {});
        return one.getSample (0, 0) / engine.getMakeupGain();
    };

    const int switchAt = 14400; // 0.3 s: a tenth of the way into the open gate
    // 500 samples is well inside the first fade of 1440, so the second change arrives while Breath
    // still has about 65 % of the mix.
    const int secondSwitch = switchAt + 500;
    const auto fadeStep = (float) (1.0 / (0.03 * 48000.0));
    float fade = 0.0f;
    int previous = 0;
    // The run ends at sample 17400, phase 0.18125 at 0.5 Hz, so the stutter gate stays open
    // throughout. The second fade needs 1440 of the 2500 samples left after it starts.
    for (int n = 0; n < switchAt + 3000; ++n)
    {
        const auto mode = n < switchAt ? 0 : (n < secondSwitch ? 3 : 1);
        if (n == switchAt || n == secondSwitch)
        {
            // The second change fades from the mode then current; Breath drops out at once.
            previous = n == switchAt ? 0 : 3;
            fade = 1.0f;
        }
        const auto got = step (*switching, as (mode));
        // Mode 2 takes no part in this test, so its entry stays 0 and is never read.
        float byMode[4] {};
        byMode[0] = step (*breath, as (0));
        byMode[1] = step (*tide, as (1));
        byMode[3] = step (*stutter, as (3));
        // Before the first change the engines are stepped but not compared; leaving out the steps
        // would let their phases drift apart.
        if (n < switchAt)
            continue;

        // Checks the premise that the open gate has a gain of exactly 1, so a wrong gate shape
        // fails here and not as a puzzling crossfade error.
        ASSERT_NEAR (byMode[3], 1.0f, 1e-6) << n;
        // With fade at 1 the first sample after a change still has the whole gain of the previous
        // mode. The fade is lowered only after the comparison.
        const auto expected = byMode[mode] + (byMode[previous] - byMode[mode]) * fade;
        ASSERT_NEAR (got, expected, 1e-4) << "sample " << n - switchAt << " after the first change";
        fade = std::max (fade - fadeStep, 0.0f);
    }
    EXPECT_EQ (fade, 0.0f);
}

TEST (RhythmEngine, bypassFadesToTheDryInputWhichTheOutputGainLeavesAlone)
{
    auto s = settings (3, 1.0f, 4.0f);
    // -18 dB is a factor of about 0.126, so a dry signal that wrongly passed through the output
    // gain could not match the input.
    s.outputGain = std::pow (10.0f, -18.0f * 0.05f);
    auto engine = prepared (s);
    const auto input = noise (2, 4000);
    auto buffer = input;
    run (*engine, buffer, s, 1000);

    s.bypass = true;
    // The first run overwrote the buffer, so the same input is loaded again. The engine is kept,
    // because the fade must start from a settled, active state.
    buffer = input;
    run (*engine, buffer, s, 2000);
    // 20 ms at 48 kHz is 960 steps: the 960th sample is the first that is exactly dry.
    for (int n = 959; n < 4000; ++n)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n)) << n;
    // One step earlier the fade is not finished, which shows that bypass fades for its full length
    // and does not simply switch.
    EXPECT_NE (buffer.getSample (0, 958), input.getSample (0, 958));
}

TEST (RhythmEngine, widthStage)
{
    const auto normAt = [] (double e)
    { return std::pow ((e * e + 1.0) * 0.5, -0.25); };
    const struct
    {
        float width;
        double gain; // for a pure mid signal
    } cases[] = {
        { 1.0f, 1.0 },                    // skipped: exact
        { 0.5f, 1.0 },                    // narrowing leaves the mid alone
        { 1.001f, normAt (1.0004) },      // any width but exactly 100 % runs the stage
        { 1.25f, normAt (1.1) },          // 0.9753
        { 2.0f, normAt (1.4) },           // 0.9066
    };
    for (const auto& c : cases)
    {
        auto s = settings (0, 0.0f);
        s.width = c.width;
        auto engine = prepared (s);
        const auto input = noise (1, 2048);
        juce::AudioBuffer<float> buffer (2, 2048);
        buffer.copyFrom (0, 0, input, 0, 0, 2048);
        buffer.copyFrom (1, 0, input, 0, 0, 2048);
        run (*engine, buffer, s);
        for (int n = 0; n < 2048; ++n)
        {
            const auto expected = input.getSample (0, n) * c.gain;
            ASSERT_NEAR (buffer.getSample (0, n), expected, 1e-6) << c.width;
            ASSERT_NEAR (buffer.getSample (1, n), expected, 1e-6) << c.width;
            if (c.width == 1.0f)
                ASSERT_EQ (buffer.getSample (0, n), input.getSample (0, n));
        }
    }

    // Width 0 folds a stereo signal to its mid.
    auto narrow = settings (0, 0.0f);
    narrow.width = 0.0f;
    auto engine = prepared (narrow);
    const auto input = noise (2, 2048, 9);
    auto buffer = input;
    run (*engine, buffer, narrow);
    for (int n = 0; n < 2048; ++n)
        ASSERT_NEAR (buffer.getSample (0, n), (input.getSample (0, n) + input.getSample (1, n)) * 0.5f, 1e-6);

    // Width 200 % widens the side above 150 Hz by 1.4 and lowers everything by 0.9066; a side
    // at the Nyquist frequency is almost all above the split.
    auto wide = settings (0, 0.0f);
    wide.width = 2.0f;
    engine = prepared (wide);
    juce::AudioBuffer<float> side (2, 4800);
    for (int n = 0; n < 4800; ++n)
    {
        side.setSample (0, n, (n % 2 == 0) ? 0.5f : -0.5f);
        side.setSample (1, n, (n % 2 == 0) ? -0.5f : 0.5f);
    }
    run (*engine, side, wide);
    EXPECT_NEAR (side.getSample (0, 4798), 0.5 * 1.4 * normAt (1.4), 0.01);
    EXPECT_NEAR (side.getSample (1, 4798), -0.5 * 1.4 * normAt (1.4), 0.01);
}

TEST (RhythmEngine, mixZeroPassesTheInputAndMonoIsTheMeanOfBothResults)
{
    auto dry = settings (1, 1.0f, 5.0f);
    dry.mix = 0.0f;
    auto engine = prepared (dry);
    const auto input = noise (2, 4096);
    auto buffer = input;
    run (*engine, buffer, dry);
    EXPECT_EQ (maxDifference (buffer, input), 0.0f);

    // Mono: processed as L = R, written back as the mean of the two results.
    auto s = settings (0, 0.7f, 3.0f);
    // A phase offset between the channels gives them different gains. Without it left, right and
    // mean would be equal, and a mono path that returned just one channel would pass.
    s.phaseDeg = 90.0f;
    auto mono = prepared (s);
    auto stereo = prepared (s);
    const auto monoInput = noise (1, 4096, 5);
    auto monoBuffer = monoInput;
    juce::AudioBuffer<float> stereoBuffer (2, 4096);
    stereoBuffer.copyFrom (0, 0, monoInput, 0, 0, 4096);
    stereoBuffer.copyFrom (1, 0, monoInput, 0, 0, 4096);
    run (*mono, monoBuffer, s);
    run (*stereo, stereoBuffer, s);
    float worst = 0.0f, spread = 0.0f;
    for (int n = 0; n < 4096; ++n)
    {
        const auto mean = (stereoBuffer.getSample (0, n) + stereoBuffer.getSample (1, n)) * 0.5f;
        worst = std::max (worst, std::abs (monoBuffer.getSample (0, n) - mean));
        spread = std::max (spread, std::abs (stereoBuffer.getSample (0, n) - stereoBuffer.getSample (1, n)));
    }
    EXPECT_LT (worst, 1e-6f);
    EXPECT_GT (spread, 0.01f) << "the two channels differ, so the mean is a real test";
}

TEST (RhythmEngine, resetRestartsThePhaseAndSnapsEveryRamp)
{
    auto s = settings (2, 0.9f, 3.0f);
    s.width = 1.6f;
    // The engine is given a history first: another depth, a mode change and 5000 samples of noise,
    // so phase, gains, filter state and makeup are all away from their starting values.
    auto used = prepared (settings (0, 0.2f));
    auto buffer = noise (2, 5000);
    run (*used, buffer, settings (1, 0.4f));
    // The new settings must be in place before reset, which snaps to the settings last given. In
    // the other order the engine would ramp and crossfade from the old ones and differ from the
    // fresh engine.
    used->setParameters (s);
    used->reset();
    EXPECT_EQ (used->getPhase(), 0.0);

    auto fresh = prepared (s);
    auto a = noise (2, 6000, 8), b = a;
    run (*used, a, s);
    run (*fresh, b, s);
    // Exact equality is asked for, since any leftover state, however small, would change some
    // bits.
    EXPECT_EQ (maxDifference (a, b), 0.0f);
}

TEST (RhythmEngine, unpreparedOrEmptyBuffersAreLeftAlone)
{
    RhythmEngine engine;
    const auto input = noise (2, 64);
    auto buffer = input;
    engine.process (buffer, {});
    EXPECT_EQ (maxDifference (buffer, input), 0.0f);

    // A zero, negative or NaN rate leaves the engine unprepared, and process then passes the
    // buffer through unchanged, as it does before the first prepare.
    for (const double badRate : { 0.0, -48000.0, (double) notANumber })
    {
        engine.prepare (badRate);
        EXPECT_FALSE (engine.isPrepared()) << badRate;
        engine.process (buffer, {});
        EXPECT_EQ (maxDifference (buffer, input), 0.0f);
    }

    engine.setParameters (settings (3, 1.0f));
    engine.prepare (44100.0);
    // Two channels without samples, and sixteen samples without channels. There is no output to
    // compare; process only has to return.
    juce::AudioBuffer<float> empty (2, 0), none (0, 16);
    engine.process (empty, {});
    engine.process (none, {});

    // Channels past the second are not touched.
    auto three = noise (3, 256, 4);
    const auto before = three;
    engine.process (three, {});
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ (three.getSample (2, n), before.getSample (2, n));
}

TEST (RhythmEngine, processNeverAllocatesWhateverTheInput)
{
    for (const double sampleRate : { 22050.0, 48000.0, 192000.0 })
    {
        auto engine = prepared (synced (3, 4), sampleRate);
        auto buffer = noise (2, 512);
        juce::AudioBuffer<float> mono (1, 100);
        mono.clear();
        const TransportInfo transports[] = {
            {},                                                       // no play head
            { 120.0, true, 8.0, false },                              // stopped
            playingAt (16.0),
            playingAt (2.0),                        // a loop jumping back
            playingAt (1.0, std::numeric_limits<double>::quiet_NaN()), // tempo not a number
            playingAt (1.0, 5000.0),                                  // tempo out of range
            playingAt (std::numeric_limits<double>::quiet_NaN()),
        };

        corvane::test::ScopedAllocationCounter counter;
        for (int i = 0; i < 200; ++i)
        {
            auto s = i % 3 == 0 ? synced (i % 4, i % 12) : settings (i % 4, 0.9f, 7.0f);
            s.width = (float) (i % 5) * 0.5f;
            s.bypass = i % 17 == 0;
            if (i % 11 == 0)
                buffer.setSample (i % 2, i % 512, i % 22 == 0 ? notANumber : infinite);
            engine->setParameters (s);
            engine->process (buffer, transports[i % 7]);
            engine->process (mono, transports[(i + 3) % 7]);
            if (i % 50 == 0)
                engine->reset();
        }
        EXPECT_EQ (counter.count(), 0u) << sampleRate;
        EXPECT_TRUE (allFinite (buffer));
        EXPECT_TRUE (allFinite (mono));
    }
}

TEST (RhythmEngine, stutterEdgesLastAtLeastOneAndAHalfMillisecondsAtFastRates)
{
    // At 20 Hz and shape 0 the gate's own edge (0.02 cycles, 1 ms) is shorter than 1.5 ms, so
    // each edge lasts 0.03 cycles: a raised cosine read 0.5 ms ahead, through the 0.5 ms
    // one-pole. A constant input shows the gain; the makeup gain scales it, so both curves are
    // compared at the scale of their plateau once the makeup has settled.
    const float rateHz = 20.0f;
    auto s = settings (3, 1.0f, rateHz);
    s.shape = 0.0f;
    auto engine = prepared (s);
    auto buffer = constant (2, 24000, 1.0f);
    run (*engine, buffer, s);

    const double edge = 0.03, duty = 0.25;
    // One cycle of the expected gate: up from 0 to 0.03, open until 0.25, down until 0.28, then
    // closed. Only the fraction of the phase counts, so the read-ahead may cross into the next
    // cycle.
    auto gate = [&] (double phase)
    {
        const auto g = phase - std::floor (phase);
        if (g < edge)
            return 0.5 - 0.5 * std::cos (pi * g / edge);
        if (g < duty)
            return 1.0;
        if (g < duty + edge)
            return 0.5 + 0.5 * std::cos (pi * (g - duty) / edge);
        return 0.0;
    };
    const auto k = 1.0 - std::exp (-1.0 / 24.0);
    std::vector<double> reference ((size_t) buffer.getNumSamples());
    double smoothed = 0.0, phase = 0.0;
    for (auto& r : reference)
    {
        // 0.5 ms at 20 Hz is 0.01 of a cycle, a third of an edge, so leaving out the read-ahead
        // would be plainly visible.
        smoothed += (gate (phase + rateHz * 0.0005) - smoothed) * k;
        r = smoothed;
        phase += rateHz / 48000.0;
    }

    // A cycle is 2400 samples here, so four cycles are skipped and six are compared.
    const int from = 9600;
    const auto* out = buffer.getReadPointer (0);
    const auto outPeak = *std::max_element (out + from, out + buffer.getNumSamples());
    const auto referencePeak = *std::max_element (reference.begin() + from, reference.end());
    // Guards the division below: a silent output would have a peak of 0.
    ASSERT_GT (outPeak, 0.0f);
    double worst = 0.0;
    for (int n = from; n < buffer.getNumSamples(); ++n)
        worst = std::max (worst, std::abs (out[n] / outPeak - reference[(size_t) n] / referencePeak));
    EXPECT_LT (worst, 2e-3);
}
