/*
 * Checks the engine's sound, timing and latency against known answers. The first tests feed the
 * same noise to the engine and to ReferenceChain and compare sample by sample, with settings held
 * still or with one change part way. The others need no reference: they compare with silence, with
 * the delayed input or with a second engine, mostly for exact equality. Engines get their settings
 * before prepare, so ramps begin at their targets and a fade seen later comes from a change the
 * test made.
 */
#include "EngineTestSupport.h"
#include "ReferenceChain.h"
#include "support/RateChange.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessard;
using tessard::reference::ReferenceChain;

namespace
{
// Both sides of a comparison start from one Settings value, so they can't drift apart by a typing
// slip. Fields that Settings lacks, such as bypass, keep the snapshot's defaults. A new setting
// has to be added here as well to reach the engine.
ParameterSnapshot snapshotFrom (const ReferenceChain::Settings& s)
{
    ParameterSnapshot p;
    p.mode = s.mode;
    p.drive = s.drive;
    p.texture = s.texture;
    p.tone = s.tone;
    p.body = s.body;
    p.dynamics = s.dynamics;
    p.mix = s.mix;
    p.outputGain = s.outputGain;
    p.autoGain = s.autoGain;
    p.oversampling = s.oversampling;
    return p;
}

/** Runs the engine and the reference chain side by side over noise in 32-sample chunks, makes
    one change to both at `before` samples, and expects the two to agree throughout. */
void expectFollowsTheChainThroughAChange (const char* name,
                                          const ReferenceChain::Settings& s,
                                          int seed,
                                          int before,
                                          int after,
                                          const std::function<void (ParameterSnapshot&, ReferenceChain&)>& change)
{
    constexpr double rate = 48000.0;
    SaturationEngine engine;
    // Kept outside the loop because the change edits this same snapshot, so the other settings are
    // sent again unaltered.
    auto snapshot = snapshotFrom (s);
    test::prepareSettled (engine, snapshot, rate);
    ReferenceChain reference (s, rate);

    auto signal = test::noise (before + after, seed);
    auto expected = signal;
    for (int start = 0; start < before + after; start += 32)
    {
        // The change is made only when a chunk starts exactly at before, so before must be a
        // multiple of 32. The total must be one too, as the chunks below are always full: 4800 +
        // 9600 is 450 chunks.
        if (start == before)
        {
            // Both sides learn of the change ahead of the same chunk, so their ramps start on the
            // same sample.
            change (snapshot, reference);
            engine.setParameters (snapshot);
        }
        float* io[2] = { signal[0].data() + start, signal[1].data() + start };
        engine.processChunk (io, 2, 32);
        reference.process (expected[0].data() + start, expected[1].data() + start, 32);
    }

    // The count covers both channels and goes on past five, but only the first five are printed,
    // which keeps a broken run readable.
    int mismatches = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < (size_t) (before + after); ++i)
            if (std::abs (signal[(size_t) ch][i] - expected[(size_t) ch][i]) > 1.0e-5f && mismatches++ < 5)
                ADD_FAILURE() << name << ": channel " << ch << " sample " << i << ": " << signal[(size_t) ch][i]
                              << " != " << expected[(size_t) ch][i];
    EXPECT_EQ (mismatches, 0) << name;
}
} // namespace

TEST (SaturationEngine, matchesTheReferenceChainOverSecondsOfNoise)
{
    struct Case
    {
        const char* name;
        ReferenceChain::Settings s;
        double rate;
    };
    // The values follow the order of Settings: mode, drive, texture, tone, body, dynamics, mix,
    // output gain, auto gain, oversampling. The last is a power of two, so 2 means 4x. Dynamics of
    // 0.5 makes the level exponent zero; 0.1 and 0.9 give -0.36 and 0.48, one on each side. A
    // texture above 0.4 makes the gate's target depend on the level.
    const Case cases[] = {
        { "warm 1x", { 0, 0.25f, 0.35f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, true, 0 }, 48000.0 },
        { "warm 2x, hot", { 0, 0.9f, 0.8f, 0.2f, 0.8f, 0.1f, 1.0f, 0.7f, true, 1 }, 44100.0 },
        { "grit 1x, auto gain off", { 1, 0.6f, 0.3f, 0.7f, 0.3f, 0.9f, 0.8f, 1.3f, false, 0 }, 48000.0 },
        { "grit 4x", { 1, 0.4f, 1.0f, 1.0f, 0.5f, 0.5f, 0.6f, 1.0f, true, 2 }, 32000.0 },
        { "broken 1x, starved", { 2, 0.8f, 0.9f, 0.4f, 0.6f, 0.7f, 1.0f, 1.0f, true, 0 }, 48000.0 },
        { "broken 2x", { 2, 0.5f, 0.3f, 0.6f, 0.2f, 0.5f, 0.7f, 0.5f, true, 1 }, 96000.0 },
        { "broken 4x, starved", { 2, 1.0f, 0.6f, 0.5f, 0.5f, 0.3f, 1.0f, 1.0f, false, 2 }, 48000.0 },
    };

    for (const auto& c : cases)
    {
        SaturationEngine engine;
        test::prepareSettled (engine, snapshotFrom (c.s), c.rate);
        ReferenceChain reference (c.s, c.rate);
        // Checked first, since a different delay would make nearly every later sample disagree and
        // hide the cause.
        ASSERT_EQ (engine.latencyFor (c.s.oversampling), reference.getLatency()) << c.name;

        // Two seconds of noise, with a quiet passage, so the starve gate closes and opens.
        const auto length = (int) (2.0 * c.rate);
        auto signal = test::noise (length);
        for (int i = 1500; i < 2600; ++i)
            for (auto& ch : signal)
                ch[(size_t) i] *= 0.001f;
        // Copied after the quiet passage is written, so both sides hear it.
        auto expected = signal;

        // Both sides use chunks of 32, with a shorter last one where the length calls for it:
        // 88200 samples at 44.1 kHz leave 8 for the end.
        test::runChunks (engine, signal);
        for (int start = 0; start < length; start += 32)
            reference.process (expected[0].data() + start, expected[1].data() + start, std::min (32, length - start));

        // The shapers' tanh, sin and pow need not round as the C library's do: about -100 dBFS.
        int mismatches = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < (size_t) length; ++i)
                if (std::abs (signal[(size_t) ch][i] - expected[(size_t) ch][i]) > 1.0e-5f && mismatches++ < 5)
                    ADD_FAILURE() << c.name << ": channel " << ch << " sample " << i << ": "
                                  << signal[(size_t) ch][i] << " != " << expected[(size_t) ch][i];
        EXPECT_EQ (mismatches, 0) << c.name;
    }
}

TEST (SaturationEngine, modeCrossfadesMatchTheReferenceChain)
{
    // Each shaper takes the oversampled input while the weights cross, and the tone cutoff and
    // the auto gain follow them.
    struct Case
    {
        const char* name;
        ReferenceChain::Settings s;
        int to;
    };
    // Between them the cases leave each mode once, enter each mode once and use each oversampling
    // factor once.
    const Case cases[] = {
        { "warm to grit 2x", { 0, 0.5f, 0.35f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, true, 1 }, 1 },
        { "grit to broken 1x", { 1, 0.6f, 0.6f, 0.7f, 0.4f, 0.6f, 1.0f, 1.0f, true, 0 }, 2 },
        { "broken to warm 4x", { 2, 0.4f, 0.5f, 0.3f, 0.6f, 0.4f, 0.8f, 1.0f, true, 2 }, 0 },
    };
    // The change falls on chunk 150. The auto gain takes longer than the crossfade, 2400 samples,
    // so 7200 samples remain to compare once everything has settled.
    constexpr int before = 4800, after = 9600; // the crossfade lasts 1440 samples

    for (const auto& c : cases)
        expectFollowsTheChainThroughAChange (c.name, c.s, 5, before, after,
                                             [&c] (ParameterSnapshot& snapshot, ReferenceChain& reference)
                                             {
                                                 // The snapshot is only edited here; the helper hands
                                                 // it to the engine right after this returns.
                                                 snapshot.mode = c.to;
                                                 reference.changeMode (c.to);
                                             });
}

TEST (SaturationEngine, bodyMovedAloneRedesignsTheFilters)
{
    // Only the body moves, so nothing else asks for new coefficients: the input high-pass and
    // the body peak must follow it on their own.
    struct Case
    {
        const char* name;
        ReferenceChain::Settings s;
        float to;
    };
    // One case moves the body up, the other down to its end. From 0.5 to 0.8 the reference's
    // high-pass goes from 75 Hz to about 49.5 Hz and its peak from 0 to +2.7 dB; from 0.6 to 0
    // they go from about 65 to 150 Hz and from +0.9 to -4.5 dB.
    const Case cases[] = {
        { "warm 1x, more body", { 0, 0.25f, 0.35f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, true, 0 }, 0.8f },
        { "grit 2x, less body", { 1, 0.6f, 0.3f, 0.6f, 0.6f, 0.5f, 0.8f, 1.0f, true, 1 }, 0.0f },
    };
    constexpr int before = 4800, after = 9600; // the body moves over 2400 samples

    for (const auto& c : cases)
        expectFollowsTheChainThroughAChange (c.name, c.s, 8, before, after,
                                             [&c] (ParameterSnapshot& snapshot, ReferenceChain& reference)
                                             {
                                                 snapshot.body = c.to;
                                                 reference.changeBody (c.to);
                                             });
}

TEST (SaturationEngine, preparedAgainAtANewRateSoundsLikeAFreshEngine)
{
    ParameterSnapshot p;
    p.mode = 1;
    p.drive = 0.6f;
    p.tone = 0.4f;
    p.body = 0.7f;
    p.oversampling = 1;
    const auto deviation = corvane::test::rateChangeDeviation<SaturationEngine> (
        [&p] (SaturationEngine& engine, double rate)
        { test::prepareSettled (engine, p, rate); },
        [] (SaturationEngine& engine, juce::AudioBuffer<float>& buffer)
        {
            // Each block is a view into the buffer's own memory, so process writes its result
            // straight back; the last block may be shorter than 512.
            for (int start = 0; start < buffer.getNumSamples(); start += 512)
            {
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                                std::min (512, buffer.getNumSamples() - start));
                engine.process (block);
            }
        },
        0.5);
    // No tolerance is needed, because the same code runs on both sides: any difference means that
    // something of the old rate was left behind.
    EXPECT_EQ (deviation, 0.0f);
}

TEST (SaturationEngine, silenceGivesExactZerosInEveryModeAndFactor)
{
    for (int mode = 0; mode < 3; ++mode)
        for (int os = 0; os < 3; ++os)
        {
            ParameterSnapshot p;
            p.mode = mode;
            p.oversampling = os;
            p.drive = 1.0f;
            p.texture = 0.9f;
            // About +12 dB, with full drive, so that a tiny offset left by a shaper would not be
            // lost.
            p.outputGain = 3.98f;
            SaturationEngine engine;
            test::prepareSettled (engine, p);

            std::vector<std::vector<float>> signal (2, std::vector<float> (3000, 0.0f));
            // Switch the factor half way, and change mode, so ramps and fades run too.
            test::runChunks (engine, signal, 32);
            // The factor goes 0 to 1, 1 to 2 and 2 to 0, and the mode likewise, so each factor and
            // mode is both left and entered.
            p.oversampling = (os + 1) % 3;
            p.mode = (mode + 1) % 3;
            engine.setParameters (p);
            // Chunks of 17 don't divide 3000, so the run ends on a short one of 8 samples.
            test::runChunks (engine, signal, 17);
            for (const auto& ch : signal)
                for (auto x : ch)
                    ASSERT_EQ (x, 0.0f) << "mode " << mode << " factor " << os;
        }
}

TEST (SaturationEngine, bypassAndMixZeroGiveTheInputDelayedByTheLatency)
{
    for (int os = 0; os < 3; ++os)
        for (bool bypass : { true, false })
        {
            ParameterSnapshot p;
            p.mode = 2;
            p.drive = 0.9f;
            p.oversampling = os;
            p.bypass = bypass;
            // With bypass on, a mix and gain that would change the sound are set on purpose, to
            // show that they are ignored. With it off, mix 0 and gain 1 must lead to the same
            // output.
            p.mix = bypass ? 0.7f : 0.0f;
            p.outputGain = bypass ? 2.5f : 1.0f; // bypass ignores the output gain
            SaturationEngine engine;
            test::prepareSettled (engine, p);
            const auto latency = engine.latencyFor (os);

            const auto input = test::noise (2000);
            auto signal = input;
            test::runChunks (engine, signal, 32);
            // The delay starts out empty, so the first samples, as many as the latency, are zero;
            // after that the match is exact.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 2000; ++i)
                    ASSERT_EQ (signal[(size_t) ch][(size_t) i], i >= latency ? input[(size_t) ch][(size_t) (i - latency)] : 0.0f)
                        << "factor " << os << " bypass " << bypass << " sample " << i;
        }
}

TEST (SaturationEngine, mixZeroScalesTheDelayedDryByTheOutputGain)
{
    ParameterSnapshot p;
    p.mix = 0.0f;
    // Halving these floats loses no bits, so the test can ask for exact equality. At factor 0
    // there is no latency, and the indices line up.
    p.outputGain = 0.5f;
    p.oversampling = 0;
    SaturationEngine engine;
    test::prepareSettled (engine, p);
    const auto input = test::noise (256);
    auto signal = input;
    test::runChunks (engine, signal);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ (signal[0][i], input[0][i] * 0.5f);
}

TEST (SaturationEngine, bypassCrossfadesOverTwentyMilliseconds)
{
    ParameterSnapshot p;
    // Without oversampling the latency is 0, so the dry signal can be compared with the input at
    // the same index.
    p.oversampling = 0;
    p.drive = 0.8f;
    SaturationEngine engine;
    test::prepareSettled (engine, p);
    auto input = test::noise (4800);
    auto signal = input;
    test::runChunks (engine, signal); // settle
    p.bypass = true;
    engine.setParameters (p);
    // The first run overwrote the signal, so the noise is loaded again; the fade starts at its
    // sample 0.
    signal = input;
    test::runChunks (engine, signal);
    // 960 samples at 48 kHz: processed until then, exactly dry from then on.
    EXPECT_NE (signal[0][900], input[0][900]);
    for (size_t i = 960; i < 4800; ++i)
        ASSERT_EQ (signal[0][i], input[0][i]) << i;
}

TEST (SaturationEngine, monoInputIsProcessedAsAnEqualPair)
{
    ParameterSnapshot p;
    p.mode = 1;
    SaturationEngine mono, stereo;
    test::prepareSettled (mono, p);
    test::prepareSettled (stereo, p);
    auto left = test::noise (500)[0];
    // The pair is copied before the mono loop, which overwrites left in place.
    std::vector<std::vector<float>> pair { left, left };
    for (int start = 0; start < 500; start += 32)
    {
        // With one channel the second pointer is null, so the engine must not read or write
        // through it.
        float* one[2] = { left.data() + start, nullptr };
        mono.processChunk (one, 1, std::min (32, 500 - start));
    }
    test::runChunks (stereo, pair);
    EXPECT_EQ (left, pair[0]);
    EXPECT_EQ (pair[0], pair[1]);
}

TEST (SaturationEngine, dryDelayLengthAndLatencyTable)
{
    // In each row the length is the smallest power of two that is at least the latency plus 33: 31
    // gives 64, while 32 needs 65 and so gets 128.
    const std::pair<int, int> lengths[] = { { 0, 64 }, { 31, 64 }, { 32, 128 }, { 50, 128 }, { 95, 128 }, { 96, 256 } };
    for (auto [latency, length] : lengths)
        EXPECT_EQ (SaturationEngine::dryDelayLengthFor (latency), length) << latency;

    SaturationEngine engine;
    EXPECT_EQ (engine.latencyFor (1), 0); // nothing built yet
    engine.prepare (48000.0);
    EXPECT_EQ (engine.latencyFor (0), 0);
    EXPECT_GT (engine.latencyFor (1), 0);
    EXPECT_GT (engine.latencyFor (2), engine.latencyFor (1));
    // Factors outside 0 to 2 report no latency instead of reading past the table.
    EXPECT_EQ (engine.latencyFor (3), 0);
    EXPECT_EQ (engine.latencyFor (-1), 0);
    // The delay is sized for 4x, the longest latency, whichever factor is in use.
    EXPECT_EQ (engine.getDryDelayLength(), SaturationEngine::dryDelayLengthFor (engine.latencyFor (2)));
}

TEST (SaturationEngine, unpreparedOrBadRateLeavesAudioUntouched)
{
    for (double rate : { 0.0, -48000.0, std::nan (""), HUGE_VAL })
    {
        SaturationEngine engine;
        // A good prepare comes first, so the bad rate has to undo a working engine and not merely
        // fail to start one.
        engine.prepare (48000.0);
        engine.prepare (rate);
        EXPECT_FALSE (engine.isPrepared()) << rate;
        EXPECT_EQ (engine.latencyFor (1), 0);
        auto signal = test::noise (64);
        const auto input = signal;
        test::runChunks (engine, signal);
        EXPECT_EQ (signal, input);
    }
}
