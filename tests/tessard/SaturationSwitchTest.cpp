/*
 * Drives a SaturationEngine in 32-sample chunks and checks how it changes its oversampling factor:
 * fade to zero, change the factor, stay muted for a while, fade back in. SwitchRig sends a
 * constant through the dry path and records the gain per sample and the state per chunk; it drops
 * its own warm-up, so index 0 of the records is the first sample after construction. Several tests
 * compute where the fade-in must start and look that position up in the records. A request shows
 * there once run() has processed chunks after it.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessard;

namespace
{
/** Dry-only engine (mix 0, output 1) on a constant input, so the output is the input times
    the switch gain, sample by sample. */
struct SwitchRig
{
    SaturationEngine engine;
    ParameterSnapshot p;
    // 0.5 is a power of two, so dividing by it in run() is exact and the recorded value is the
    // gain itself. That lets the tests compare with 0.0f and 1.0f without a tolerance.
    static constexpr float level = 0.5f;
    std::vector<float> out;
    std::vector<int> stateAtChunkEnd;
    std::vector<int> activeAtChunkEnd;

    SwitchRig (int from, double rate = 48000.0)
    {
        p.mix = 0.0f;
        p.oversampling = from;
        test::prepareSettled (engine, p, rate);
        run (16); // fill the dry ring
        out.clear();
        stateAtChunkEnd.clear();
        activeAtChunkEnd.clear();
    }

    void request (int index)
    {
        p.oversampling = index;
        engine.setParameters (p);
    }

    void run (int chunks)
    {
        for (int c = 0; c < chunks; ++c)
        {
            float a[32], b[32];
            std::fill (a, a + 32, level);
            std::fill (b, b + 32, level);
            float* io[2] = { a, b };
            engine.processChunk (io, 2, 32);
            for (int i = 0; i < 32; ++i)
            {
                EXPECT_EQ (a[i], b[i]);
                out.push_back (a[i] / level);
            }
            // Taken after the chunk, so entry n describes the engine once samples 32n to 32n + 31
            // are done. A fade that ends around sample 143 first shows in entry 4.
            stateAtChunkEnd.push_back (engine.getSwitchState());
            activeAtChunkEnd.push_back (engine.getActiveOversampling());
        }
    }
};

/** Samples muted after the fade-out: whole chunks until latency + 64 have passed. */
int mutedChunks (int latency) { return (latency + 64 + 31) / 32; }
} // namespace

TEST (OversamplingSwitch, fadeOutMuteFadeInTimeline)
{
    for (auto [from, to] : { std::pair { 0, 1 }, std::pair { 1, 2 }, std::pair { 2, 0 }, std::pair { 1, 0 } })
    {
        SwitchRig rig (from);
        const auto latency = rig.engine.latencyFor (to);
        rig.request (to);
        rig.run (40);
        const auto& g = rig.out;
        const auto label = std::to_string (from) + " -> " + std::to_string (to);

        // 3 ms fade-out at 48 kHz: 144 samples of steps of 1/144.
        for (int i = 0; i < 143; ++i)
            ASSERT_NEAR (g[(size_t) i], 1.0 - (i + 1) / 144.0, 2.0e-6) << label << " sample " << i;

        // It ends inside the fifth chunk (samples 128..159), which still runs the old factor.
        EXPECT_EQ (rig.stateAtChunkEnd[3], SaturationEngine::fadingOut) << label;
        EXPECT_EQ (rig.activeAtChunkEnd[3], from) << label;
        EXPECT_EQ (rig.stateAtChunkEnd[4], SaturationEngine::muted) << label;
        EXPECT_EQ (rig.activeAtChunkEnd[4], to) << label;

        // Chunks 0 to 4 hold the fade-out (160 samples), then the mute is rounded up to whole
        // chunks: latency 0 gives 95 / 32 = 2, so the fade-in starts at 160 + 64 = 224. Samples
        // 143 and 144 are in neither loop, because 144 float subtractions of 1/144 may leave a
        // tiny rest instead of zero.
        const auto fadeInStart = 160 + 32 * mutedChunks (latency);
        for (int i = 145; i < fadeInStart; ++i)
            ASSERT_EQ (g[(size_t) i], 0.0f) << label << " sample " << i;
        for (int k = 0; k < 143; ++k)
            ASSERT_NEAR (g[(size_t) (fadeInStart + k)], (k + 1) / 144.0, 2.0e-6) << label << " sample " << fadeInStart + k;
        for (size_t i = (size_t) fadeInStart + 145; i < g.size(); ++i)
            ASSERT_EQ (g[i], 1.0f) << label << " sample " << i;
        EXPECT_EQ (rig.stateAtChunkEnd.back(), SaturationEngine::running);
    }
}

TEST (OversamplingSwitch, fadeStepFollowsTheSampleRate)
{
    SwitchRig rig (0, 44100.0);
    rig.request (1);
    rig.run (2);
    // The step keeps its fraction: 132.3 samples, not 132. Two chunks are 64 samples, so the gain
    // gets down to about 0.52 and the clamp at zero is not reached.
    const auto step = 1.0f / (float) (44100.0 * 0.003); // 132.3 samples
    auto g = 1.0f;
    for (int i = 0; i < 64; ++i)
    {
        g = std::max (0.0f, g - step);
        ASSERT_NEAR (rig.out[(size_t) i], g, 1.0e-6f) << i;
    }
}

TEST (OversamplingSwitch, latestRequestDuringTheFadeOutWins)
{
    struct Case
    {
        int from;
        std::vector<int> requests;
        int applied;
    };
    const Case cases[] = {
        { 0, { 1, 2 }, 2 },
        { 1, { 2, 1 }, 1 }, // back to the active factor: the cycle still completes
        { 2, { 0, 1, 0 }, 0 },
    };
    for (const auto& c : cases)
    {
        SwitchRig rig (c.from);
        for (auto r : c.requests)
        {
            // One chunk per request: three requests take 96 of the 144 fade samples, so the last
            // one still arrives during the fade-out and has to be the factor applied in chunk 4.
            rig.request (r);
            rig.run (1);
        }
        rig.run (40 - (int) c.requests.size());
        const auto fadeEndChunk = 4;
        EXPECT_EQ (rig.stateAtChunkEnd[(size_t) fadeEndChunk], SaturationEngine::muted);
        EXPECT_EQ (rig.activeAtChunkEnd[(size_t) fadeEndChunk], c.applied);
        const auto fadeInStart = 160 + 32 * mutedChunks (rig.engine.latencyFor (c.applied));
        EXPECT_EQ (rig.out[(size_t) fadeInStart - 1], 0.0f);
        EXPECT_GT (rig.out[(size_t) fadeInStart], 0.0f);
        EXPECT_EQ (rig.stateAtChunkEnd.back(), SaturationEngine::running);
        EXPECT_EQ (rig.activeAtChunkEnd.back(), c.applied);
    }
}

TEST (OversamplingSwitch, requestWhileMutedWaitsForTheNextCycle)
{
    SwitchRig rig (0);
    rig.request (1);
    rig.run (6); // fade-out ends in chunk 4, chunk 5 is muted
    ASSERT_EQ (rig.engine.getSwitchState(), SaturationEngine::muted);
    rig.request (2);
    rig.run (40);
    // The first cycle finishes at 2x, then a second one takes it to 4x.
    const auto firstFadeIn = 160 + 32 * mutedChunks (rig.engine.latencyFor (1));
    // Sample 100 of this fade-in has a gain of 101 / 144, about 0.70. Its position comes from the
    // latency of index 1, so it belongs to the cycle already under way when index 2 was requested.
    EXPECT_GT (rig.out[(size_t) firstFadeIn + 100], 0.5f);
    EXPECT_EQ (rig.activeAtChunkEnd.back(), 2);
    EXPECT_EQ (rig.stateAtChunkEnd.back(), SaturationEngine::running);
}

TEST (OversamplingSwitch, resetAppliesTheRequestAtOnce)
{
    SwitchRig rig (0);
    rig.request (2);
    rig.run (2);
    ASSERT_EQ (rig.engine.getSwitchState(), SaturationEngine::fadingOut);
    // After 64 samples the gain stands near 0.56 and the fade is unfinished, so the checks below
    // need reset() itself to end the cycle, switch to index 2 and restore full gain.
    rig.engine.reset();
    EXPECT_EQ (rig.engine.getSwitchState(), SaturationEngine::running);
    EXPECT_EQ (rig.engine.getActiveOversampling(), 2);
    EXPECT_EQ (rig.engine.getSwitchGain(), 1.0f);
}
