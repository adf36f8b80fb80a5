#include "ReverbTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/RateChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace orvolt;
using namespace orvolt::test;

namespace
{
// Returns the index of the first sample that is not exactly zero, or -1 if there is none. It has
// no threshold, so the output has to be exactly silent before the first reflection.
int firstNonZero (const juce::AudioBuffer<float>& b, int channel = 0)
{
    for (int n = 0; n < b.getNumSamples(); ++n)
        if (b.getSample (channel, n) != 0.0f)
            return n;
    return -1;
}

// The first left reflection in samples at scale 1, from the voicing's seed.
double firstReflectionSamples (int mode, double rate)
{
    const auto& v = voicingFor (mode);
    // Unsigned arithmetic wraps modulo 2^32, which makes this the negated product. The right
    // channel starts from another state, so the result holds for the left only.
    std::uint32_t state = 0u - (std::uint32_t) v.earlySeed * 1640531535u;
    const double r = ReverbTank::nextRandom (state);
    // With r in [0, 1) the reflection lands between 0.1 and 0.9 of the first of earlyCount slots;
    // r = 0.5 gives the middle.
    const double position = ((r - 0.5) * 0.8 + 0.5) / v.earlyCount;
    return (std::pow (position, (double) v.earlyShape) * (v.earlyMaxMs - v.earlyMinMs) + v.earlyMinMs) * 0.001 * rate;
}

// Feeds the engine noise scaled by level, by default silence, and drops the output. The parameters
// are set before each block, so a change in s counts from the first block on.
void runBlocks (ReverbEngine& engine, const ParameterSnapshot& s, int blocks, int blockSize = 256, float level = 0.0f)
{
    juce::AudioBuffer<float> b (2, blockSize);
    // The seed is fixed per call, so calls that run one block at a time replay the same noise.
    juce::Random random (11);
    for (int i = 0; i < blocks; ++i)
    {
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                b.setSample (c, n, level * (random.nextFloat() * 2.0f - 1.0f));
        engine.setParameters (s);
        engine.process (b);
    }
}
} // namespace

TEST (ReverbEngine, DoesNothingBeforePrepare)
{
    ReverbEngine engine;
    auto input = noise (300, 0.5f);
    juce::AudioBuffer<float> buffer;
    buffer.makeCopyOf (input);
    engine.setParameters (wetOnly (1, 2.0f));
    engine.process (buffer);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 300; ++n)
            ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n));

    // A rate of zero is refused: the engine stays unprepared and process still leaves the buffer
    // alone.
    engine.prepare (0.0);
    engine.process (buffer);
    EXPECT_FALSE (engine.isPrepared());
    EXPECT_EQ (buffer.getSample (0, 7), input.getSample (0, 7));

    juce::AudioBuffer<float> empty (2, 0);
    engine.prepare (48000.0);
    engine.process (empty);
}

TEST (ReverbEngine, ClampsDecayAndPreDelay)
{
    ReverbEngine engine;
    struct Case
    {
        float decay, predelay, expectedDecay, expectedPredelay;
    };
    const Case cases[] = { { 0.05f, 250.0f, 0.1f, 200.0f }, { 45.0f, -3.0f, 30.0f, 0.0f }, { 2.5f, 40.0f, 2.5f, 40.0f }, { NAN, NAN, 0.1f, 0.0f } };
    for (const auto& c : cases)
    {
        auto s = wetOnly (1, c.decay, c.predelay);
        engine.setParameters (s);
        EXPECT_EQ (engine.getParameters().decay, c.expectedDecay);
        EXPECT_EQ (engine.getParameters().predelay, c.expectedPredelay);
    }
}

TEST (ReverbEngine, PreDelayPlacesTheFirstReflection)
{
    // Pre-delay in whole samples (rounded), then the first reflection at its scaled tap.
    for (double rate : { 48000.0, 44100.0 })
        for (int mode : { 0, 1, 2 })
            for (float predelay : { 0.0f, 10.0f, 57.3f, 200.0f })
            {
                auto s = wetOnly (mode, 1.0f, predelay);
                ReverbEngine engine;
                prepareEngine (engine, s, rate);
                const auto out = render (engine, s, impulse ((int) (0.3 * rate)));
                const auto& v = voicingFor (mode);
                const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * s.size;
                const auto expected = (int) std::lround (predelay * 0.001 * rate)
                    + (int) std::floor (scale * firstReflectionSamples (mode, rate));
                EXPECT_EQ (firstNonZero (out), expected) << "mode " << mode << " predelay " << predelay;
            }
}

TEST (ReverbEngine, PreDelayFollowsANewSampleRateWithoutGliding)
{
    // As the processor does it: parameters first, then prepare, at 48 kHz and then at 96 kHz.
    auto s = wetOnly (1, 1.0f, 50.0f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    // Leaves sound in the engine at the old rate. The second prepare has to drop it, or
    // firstNonZero would find the old tail.
    render (engine, s, noise (4800, 0.5f));
    prepareEngine (engine, s, 96000.0);

    const auto out = render (engine, s, impulse (48000));
    const auto scale = 0.6f + 1.0f * s.size;
    // 50 ms is 4800 samples at 96 kHz but 2400 at 48 kHz; a delay still gliding up would bring the
    // first reflection too early.
    EXPECT_EQ (firstNonZero (out), 4800 + (int) std::floor (scale * firstReflectionSamples (1, 96000.0)));
}

TEST (ReverbEngine, PreparedAgainAtANewRateSoundsLikeAFreshEngine)
{
    // The damping, tone and loop gains all depend on the rate, so each must be worked out anew.
    auto s = wetOnly (1, 2.0f, 10.0f);
    s.darkness = 0.6f;
    const auto deviation = corvane::test::rateChangeDeviation<ReverbEngine> (
        [&s] (ReverbEngine& engine, double rate)
        { prepareEngine (engine, s, rate); },
        [&s] (ReverbEngine& engine, juce::AudioBuffer<float>& buffer)
        { buffer = render (engine, s, buffer); }, 0.5);
    EXPECT_EQ (deviation, 0.0f);
}

TEST (ReverbEngine, SilenceGivesExactZeros)
{
    for (int mode : { 0, 1, 2 })
    {
        ParameterSnapshot s;
        s.mode = mode;
        ReverbEngine engine;
        prepareEngine (engine, s, 48000.0);
        juce::AudioBuffer<float> silent (2, 48000);
        silent.clear();
        const auto out = render (engine, s, silent);
        EXPECT_EQ (peakFrom (out, 0), 0.0f);
    }
}

TEST (ReverbEngine, MixZeroGivesTheInputBitForBit)
{
    // Decay, pre-delay and width are set although mix is 0: if any wet signal, or a dry gain other
    // than exactly 1, reached the output, the exact comparison would fail.
    auto s = wetOnly (2, 8.0f, 30.0f);
    s.mix = 0.0f;
    s.width = 1.7f;
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    const auto input = noise (30000, 0.9f);
    // Blocks of 100 samples do not divide into 32-sample sub-blocks, so uneven block ends are
    // covered too.
    const auto out = render (engine, s, input, 100);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_EQ (out.getSample (c, n), input.getSample (c, n)) << c << " " << n;
}

TEST (ReverbEngine, OneChannelIsTheAverageOfBothSides)
{
    auto s = wetOnly (1, 2.0f, 5.0f);
    s.mix = 0.6f;
    ReverbEngine stereo, mono;
    prepareEngine (stereo, s, 48000.0);
    prepareEngine (mono, s, 48000.0);

    auto stereoIn = noise (9000, 0.5f);
    stereoIn.copyFrom (1, 0, stereoIn, 0, 0, 9000);
    juce::AudioBuffer<float> monoIn (1, 9000);
    monoIn.copyFrom (0, 0, stereoIn, 0, 0, 9000);

    const auto a = render (stereo, s, stereoIn, 333);
    const auto b = render (mono, s, monoIn, 333);
    for (int n = 0; n < 9000; ++n)
        ASSERT_EQ (b.getSample (0, n), (a.getSample (1, n) + a.getSample (0, n)) * 0.5f) << n;
}

TEST (ReverbEngine, ModeChangeWaitsForTheNextSubBlock)
{
    auto s = wetOnly (1, 3.0f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    runBlocks (engine, s, 10, 256, 0.5f);
    EXPECT_EQ (engine.getTank (0).state, TankState::active);
    EXPECT_EQ (engine.getTank (1).state, TankState::idle);

    s.mode = 2;
    // setParameters only notes the new mode. The tanks change inside process, so both look as
    // before here.
    engine.setParameters (s);
    EXPECT_TRUE (engine.isModeChangePending());
    EXPECT_EQ (engine.getActiveTank(), 0);
    EXPECT_EQ (engine.getTank (1).state, TankState::idle);

    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    engine.process (one);
    EXPECT_FALSE (engine.isModeChangePending());
    EXPECT_EQ (engine.getActiveTank(), 1);
    EXPECT_EQ (engine.getTank (1).mode, 2);
    EXPECT_EQ (engine.getTank (1).state, TankState::active);
    EXPECT_EQ (engine.getTank (0).state, TankState::releasing);
    // The releasing tank keeps its old mode, since its tail has to ring out in the voicing that
    // made it.
    EXPECT_EQ (engine.getTank (0).mode, 1);
}

TEST (ReverbEngine, VoicingChangeLeavesTheRingingTailAlone)
{
    // After a burst and some silence the new voicing receives only silence, so the output is
    // the old tank's tail exactly as it would have rung without the change.
    auto s = wetOnly (1, 4.0f, 20.0f);
    ReverbEngine plain, switched;
    prepareEngine (plain, s, 48000.0);
    prepareEngine (switched, s, 48000.0);
    juce::AudioBuffer<float> input (2, 48000 * 3);
    input.clear();
    const auto burst = noise (4800, 0.8f);
    for (int c = 0; c < 2; ++c)
        input.copyFrom (c, 0, burst, c, 0, 4800);

    const int blockSize = 480;
    // The burst ends at sample 4800 and the 20 ms pre-delay holds it for 960 more, so the tanks
    // get silence from 5760 on; the switch comes at 30 * 480 = 14400.
    const int switchBlock = 30; // 0.3 s, well after the pre-delay has emptied
    for (int start = 0, block = 0; start < input.getNumSamples(); start += blockSize, ++block)
    {
        juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
        for (int c = 0; c < 2; ++c)
        {
            a.copyFrom (c, 0, input, c, start, blockSize);
            b.copyFrom (c, 0, input, c, start, blockSize);
        }
        auto t = s;
        if (block >= switchBlock)
            t.mode = 0;
        plain.setParameters (s);
        plain.process (a);
        switched.setParameters (t);
        switched.process (b);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << "block " << block << " sample " << n;
    }
    EXPECT_EQ (switched.getTank (1).mode, 0);
    // About 2.7 s after the switch a 4 s decay has fallen by some 40 dB, still far above the 3e-6
    // that counts as silence.
    EXPECT_EQ (switched.getTank (0).state, TankState::releasing);
}

TEST (ReverbEngine, ReleasingTankGoesIdleAfterFiftyMillisecondsOfSilence)
{
    auto s = wetOnly (0, 0.3f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    runBlocks (engine, s, 20, 256, 0.5f);
    s.mode = 1;
    int releasedAt = -1, idleAt = -1;
    for (int block = 0; block < 3000 && idleAt < 0; ++block)
    {
        runBlocks (engine, s, 1, 32);
        if (releasedAt < 0 && engine.getTank (0).state == TankState::releasing)
            releasedAt = block;
        if (releasedAt >= 0 && engine.getTank (0).state == TankState::idle)
            idleAt = block;
    }
    ASSERT_EQ (releasedAt, 0);
    ASSERT_GT (idleAt, 0);
    // 0.3 s decay from about 0.5 to 3e-6 is some 0.5 s, then 50 ms of quiet sub-blocks.
    EXPECT_GT (idleAt * 32, 48000 * 0.35);
    // From 0.5 to 3e-6 is about 104 dB. At 60 dB per 0.3 s that takes 0.52 s, so the limits of
    // 0.35 s and 1 s leave room on both sides.
    EXPECT_LT (idleAt * 32, 48000 * 1.0);
    EXPECT_EQ (engine.getTank (1).state, TankState::active);
}

TEST (ReverbEngine, ReleasingTankListensToBothChannelsBeforeGoingIdle)
{
    // Noise on one side only, then a voicing change and silence: the output is the releasing
    // tank's tail alone (the new tank hears nothing), so it shows when each channel falls below
    // 3e-6. The tank goes idle 50 ms (75 sub-blocks) after the later of the two; in each case one
    // channel rings on well past the other.
    struct Case
    {
        int mode;
        float decay, level;
        int fedChannel;
    };
    const Case cases[] = {
        { 0, 1.0f, 0.5f, 1 },
        { 0, 0.3f, 0.5f, 1 },
        { 0, 1.0f, 0.01f, 0 },
        { 1, 0.3f, 0.5f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("mode " + std::to_string (c.mode) + ", decay " + std::to_string (c.decay) + ", fed channel "
                      + std::to_string (c.fedChannel));
        auto s = wetOnly (c.mode, c.decay);
        s.size = 1.0f;
        s.darkness = 0.8f;
        ReverbEngine engine;
        prepareEngine (engine, s, 48000.0);
        auto input = noise (48000, c.level);
        input.clear (1 - c.fedChannel, 0, input.getNumSamples());
        render (engine, s, input, 32);

        s.mode = (c.mode + 1) % 3;
        int lastHeard[2] = { -1, -1 }, idleAt = -1;
        juce::AudioBuffer<float> block (2, 32);
        for (int k = 0; k < 48000 * 4 / 32 && idleAt < 0; ++k)
        {
            block.clear();
            engine.setParameters (s);
            engine.process (block);
            for (int ch = 0; ch < 2; ++ch)
                if (block.getMagnitude (ch, 0, 32) > 3.0e-6f)
                    lastHeard[ch] = k;
            if (engine.getTank (0).state == TankState::idle)
                idleAt = k;
        }
        ASSERT_GT (std::abs (lastHeard[0] - lastHeard[1]), 10) << "the channels' tails end apart";
        // One sub-block either way for a sample that the output stage rounds across 3e-6.
        EXPECT_NEAR (idleAt, std::max (lastHeard[0], lastHeard[1]) + 75, 1);
    }
}

TEST (ReverbEngine, SwitchingAwayAndStraightBackForcesTheRingingTankOut)
{
    auto s = wetOnly (1, 6.0f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    runBlocks (engine, s, 40, 256, 0.5f);

    s.mode = 2; // Hall -> Void: tank 1 starts, tank 0 rings
    runBlocks (engine, s, 1, 32, 0.5f);
    ASSERT_EQ (engine.getActiveTank(), 1);
    ASSERT_EQ (engine.getTank (0).state, TankState::releasing);

    s.mode = 1; // straight back: the ringing Hall tank is forced out, not reused
    // Both tanks are taken, one active and one releasing, so the request has to wait until tank 0
    // has faded.
    runBlocks (engine, s, 1, 32, 0.5f);
    EXPECT_EQ (engine.getTank (0).state, TankState::fadingOut);
    EXPECT_EQ (engine.getActiveTank(), 1);
    EXPECT_TRUE (engine.isModeChangePending());

    int switchedAt = -1;
    // The block run above was already the first of the 45 fading sub-blocks: blocks 0 to 43 finish
    // the fade, and 44 is the earliest that can switch.
    for (int block = 0; block < 100 && switchedAt < 0; ++block)
    {
        runBlocks (engine, s, 1, 32, 0.5f);
        if (engine.getActiveTank() == 0)
            switchedAt = block;
    }
    // 30 ms of fade (1440 samples, 45 sub-blocks), then the switch in the next sub-block.
    EXPECT_GE (switchedAt, 44);
    EXPECT_LE (switchedAt, 46);
    EXPECT_EQ (engine.getTank (0).mode, 1);
    EXPECT_EQ (engine.getTank (0).state, TankState::active);
    EXPECT_EQ (engine.getTank (1).state, TankState::releasing);
    EXPECT_FALSE (engine.isModeChangePending());
}

TEST (ReverbEngine, ReleasingTankThatNeverFallsSilentIsFadedOutAfterFortySeconds)
{
    // A 30 s Void holds its tail above 3e-6 far longer than 40 s.
    auto s = wetOnly (2, 30.0f);
    s.size = 1.0f;
    const double rate = 22050.0;
    ReverbEngine engine;
    prepareEngine (engine, s, rate);
    runBlocks (engine, s, 100, 256, 1.0f);
    s.mode = 0;

    const int blockSize = 441; // 20 ms
    int fadingAt = -1;
    // 2000 blocks of 20 ms make 40 s; the loop gives up after 42 s.
    for (int block = 0; block < 2100 && fadingAt < 0; ++block)
    {
        runBlocks (engine, s, 1, blockSize);
        if (engine.getTank (0).state == TankState::fadingOut)
            fadingAt = block;
        // Idle here would mean that the tail fell silent by itself. In 40 s a 30 s decay drops
        // about 80 dB, to around 1e-4 of its start.
        ASSERT_NE (engine.getTank (0).state, TankState::idle) << "block " << block;
    }
    ASSERT_GT (fadingAt, 0);
    EXPECT_NEAR (fadingAt * blockSize / rate, 40.0, 0.05);
    runBlocks (engine, s, 3, blockSize);
    EXPECT_EQ (engine.getTank (0).state, TankState::idle);
}

TEST (ReverbEngine, BypassFadesToAnExactPassThroughAndBackFromSilence)
{
    auto s = wetOnly (1, 5.0f);
    s.mix = 0.5f;
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    render (engine, s, noise (24000, 0.7f), 256);

    s.bypass = true;
    const auto input = noise (4800, 0.7f, 3);
    const auto out = render (engine, s, input, 32);
    // 20 ms of crossfade reach the dry signal at sample 959, which closes its sub-block; from
    // there on the audio is untouched.
    EXPECT_TRUE (engine.isBypassedAndSilent());
    // Sample 958 is at 959/960 of the fade, so a trace of the wet signal still has to be there.
    EXPECT_NE (out.getSample (0, 958), input.getSample (0, 958));
    for (int c = 0; c < 2; ++c)
        for (int n = 959; n < 4800; ++n)
            ASSERT_EQ (out.getSample (c, n), input.getSample (c, n)) << n;

    // Even a non-finite input passes untouched while bypassed.
    juce::AudioBuffer<float> odd (2, 64);
    odd.clear();
    odd.setSample (0, 5, NAN);
    engine.setParameters (s);
    engine.process (odd);
    EXPECT_TRUE (std::isnan (odd.getSample (0, 5)));

    // Back on: the tails are gone, so silence in is silence out.
    s.bypass = false;
    juce::AudioBuffer<float> silent (2, 48000);
    silent.clear();
    // The 5 s tail from before the bypass would still be loud here if it had been kept.
    const auto after = render (engine, s, silent, 256);
    EXPECT_EQ (peakFrom (after, 0), 0.0f);
    EXPECT_FALSE (engine.isBypassedAndSilent());
}

TEST (ReverbEngine, InputFadesInAfterBypass)
{
    auto s = wetOnly (1, 2.0f);
    s.bypass = true;
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    EXPECT_TRUE (engine.isBypassedAndSilent());

    // An impulse at sample k, against an engine that was never bypassed: the input fade
    // (15 ms, 720 samples) scales it by (k + 1) / 720 and the output, still rising over
    // 20 ms (960 samples), scales its first reflection at sample t by (t + 1) / 960.
    s.bypass = false;
    ReverbEngine reference;
    prepareEngine (reference, s, 48000.0);
    const int k = 100;
    juce::AudioBuffer<float> input (2, 4800);
    input.clear();
    input.setSample (0, k, 1.0f);
    input.setSample (1, k, 1.0f);
    const auto faded = render (engine, s, input, 256);
    const auto plain = render (reference, s, input, 256);
    const auto t = firstNonZero (plain);
    // t > k keeps the dry impulse apart from the first reflection, and t < 960 keeps the
    // reflection on the rising output ramp, where the ratio below holds.
    ASSERT_GT (t, k);
    ASSERT_LT (t, 960);
    // With k = 100 the input share is 101 / 720 = 0.1403. Were t 500, the output share would be
    // 501 / 960 = 0.5219 and the ratio 0.0732.
    const double expectedRatio = ((k + 1) / 720.0) * ((t + 1) / 960.0);
    EXPECT_NEAR (faded.getSample (0, t) / plain.getSample (0, t), expectedRatio, 1e-3 * expectedRatio);
    // No wet sound has arrived at k, so what is left is the dry impulse at 1 - 101 / 960 = 0.8948.
    EXPECT_NEAR (faded.getSample (0, k), 1.0 - (k + 1) / 960.0, 1e-6); // the dry share of the fade
}

TEST (ReverbEngine, NonFiniteInputCountsAsSilence)
{
    for (float bad : { NAN, INFINITY, -INFINITY })
        for (int position : { 100, 500 })
        {
            auto s = wetOnly (2, 6.0f, 0.0f);
            s.mix = 0.5f;
            ReverbEngine engine, reference;
            prepareEngine (engine, s, 48000.0);
            prepareEngine (reference, s, 48000.0);
            render (engine, s, noise (9600, 0.5f));
            render (reference, s, noise (9600, 0.5f));

            // Sample 100 lies in the fourth sub-block and 500 in the sixteenth and last, so the
            // bad value is tried early and right before the block ends.
            auto block = noise (512, 0.5f, 8);
            auto zeroed = block;
            block.setSample (0, position, bad);
            block.setSample (1, position, bad);
            zeroed.setSample (0, position, 0.0f);
            zeroed.setSample (1, position, 0.0f);
            engine.setParameters (s);
            engine.process (block);
            reference.setParameters (s);
            reference.process (zeroed);

            // The same output, sample for sample, as with the bad samples zeroed, and the tail
            // carries on exactly as it would have.
            juce::AudioBuffer<float> silent (2, 24000);
            silent.clear();
            const auto after = render (engine, s, silent);
            const auto expected = render (reference, s, silent);
            for (int c = 0; c < 2; ++c)
            {
                for (int n = 0; n < 512; ++n)
                    ASSERT_EQ (block.getSample (c, n), zeroed.getSample (c, n)) << bad << " " << n;
                for (int n = 0; n < after.getNumSamples(); ++n)
                    ASSERT_EQ (after.getSample (c, n), expected.getSample (c, n)) << bad << " " << n;
            }
            // Two engines that had both gone silent would pass the comparison as well; this rules
            // that out.
            EXPECT_GT (peakFrom (after, 0), 0.01f) << "the reverb keeps ringing";
        }
}

TEST (ReverbEngine, OverflowInsideTheTankIsCaughtAndCleared)
{
    // Finite input near the float limit overflows inside the tank: the wet part of those samples
    // is dropped, the engine clears after the block, and it reverberates normally afterwards.
    auto s = wetOnly (1, 3.0f, 0.0f);
    s.mix = 0.3f;
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    auto first = noise (2400, 0.5f);
    // Only the left side gets the burst: 100 samples of alternating sign just under the float
    // limit of about 3.4e38.
    for (int n = 1000; n < 1100; ++n)
        first.setSample (0, n, n % 2 == 0 ? 3.0e38f : -3.0e38f);
    engine.setParameters (s);
    engine.process (first);

    const auto later = render (engine, s, noise (48000, 0.5f, 4), 1024);
    EXPECT_TRUE (allFinite (later));
    // Asks for sound from half a second on, so an engine that stayed silent after clearing would
    // fail.
    EXPECT_GT (peakFrom (later, 24000), 0.01f);
}

TEST (ReverbEngine, ResetDropsTailsAndSnapsRamps)
{
    auto s = wetOnly (2, 10.0f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    render (engine, s, noise (24000, 0.8f));
    s.mode = 0;
    engine.setParameters (s);
    // The mode change is still pending here. reset applies it straight to tank 0, without starting
    // tank 1.
    engine.reset();
    EXPECT_EQ (engine.getTank (0).mode, 0);
    EXPECT_EQ (engine.getTank (1).state, TankState::idle);
    juce::AudioBuffer<float> silent (2, 24000);
    silent.clear();
    EXPECT_EQ (peakFrom (render (engine, s, silent), 0), 0.0f);
}

TEST (ReverbEngine, ProcessAllocatesNothing)
{
    auto s = wetOnly (1, 5.0f, 25.0f);
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    auto buffer = noise (512, 0.5f);
    juce::AudioBuffer<float> mono (1, 512);
    mono.clear();

    corvane::test::ScopedAllocationCounter counter;
    for (int block = 0; block < 400; ++block)
    {
        // The mode changes every 7 blocks. Bypass is on for blocks 100 to 149 and 250 to 299, so
        // the NaN at 200 and the reset at 300 come while it is off.
        s.mode = (block / 7) % 3;
        s.bypass = (block / 50) % 3 == 2;
        s.size = (float) (block % 10) * 0.1f;
        s.predelay = (float) (block % 5) * 40.0f;
        if (block == 200)
            buffer.setSample (0, 10, NAN);
        engine.setParameters (s);
        // buffer is processed in place and not refilled, so its output becomes the input of its
        // next turn.
        engine.process (block % 4 == 3 ? mono : buffer);
        if (block == 300)
            engine.reset();
    }
    EXPECT_EQ (counter.count(), 0u);
}
