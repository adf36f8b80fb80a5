/*
 * Feeds the engine NaN, infinities, denormals and huge values, and checks that the damage stays
 * short and that processing doesn't allocate. The recovery tests place one bad sample in noise and
 * look at what follows, in the output and in the engine's envelopes and gate. The robustness tests
 * change settings from block to block while an allocation counter is alive. Buffers are therefore
 * built, and engines prepared, before the counter is created.
 */
#include "EngineTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessard;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

/** Counts samples that differ from the input delayed by the latency: the processed ones. */
int processedSamples (const std::vector<float>& out, const std::vector<float>& in, int latency, int from, int to)
{
    int count = 0;
    // The comparison is exact on purpose: delayed input passed through bit for bit isn't counted,
    // while the slightest processing is.
    for (int i = from; i < to; ++i)
        if (out[(size_t) i] != (i >= latency ? in[(size_t) (i - latency)] : 0.0f))
            ++count;
    return count;
}
} // namespace

TEST (SaturationEngineRecovery, oneNaNSampleDoesNotLatchTheEngine)
{
    for (int os = 0; os < 3; ++os)
        for (int channel = 0; channel < 2; ++channel)
        {
            ParameterSnapshot p;
            p.mode = 2;
            p.texture = 0.8f; // starve gate active, so the gate sees the input too
            p.oversampling = os;
            SaturationEngine engine;
            test::prepareSettled (engine, p);
            const auto latency = engine.latencyFor (os);

            const auto input = [&]
            {
                auto s = test::noise (32 * 30);
                // This is sample 336, in the middle of chunk 10, so good samples come before and
                // after it within the same chunk.
                s[(size_t) channel][32 * 10 + 16] = notANumber;
                return s;
            }();
            auto signal = input;
            test::runChunks (engine, signal);
            const auto label = "factor " + std::to_string (os) + " channel " + std::to_string (channel);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 32 * 30; ++i)
                {
                    const auto x = signal[(size_t) ch][(size_t) i];
                    // At 1x the substitute for the NaN sample is the NaN itself.
                    if (os == 0 && ch == channel && i == 32 * 10 + 16)
                        EXPECT_TRUE (std::isnan (x)) << label;
                    else
                        ASSERT_TRUE (std::isfinite (x)) << label << " ch " << ch << " sample " << i;
                }

            // An envelope that adds a fraction of the difference to itself would stay NaN for good
            // once it took one in.
            EXPECT_TRUE (std::isfinite (engine.getSlowEnvelope()) && std::isfinite (engine.getFastEnvelope())
                         && std::isfinite (engine.getGate()))
                << label;
            // A few chunks later the output is processed again on both channels.
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_GT (processedSamples (signal[(size_t) ch], input[(size_t) ch], latency, 32 * 14, 32 * 30), 400)
                    << label << " ch " << ch;
        }
}

TEST (SaturationEngineRecovery, chunkAfterTheClearingMatchesAFreshEngine)
{
    // After the clearing only the LFOs and ramps remember the past; with a texture at which the
    // LFOs play no part the chain is as good as new.
    ParameterSnapshot p;
    p.mode = 0;
    p.oversampling = 1;
    SaturationEngine engine, fresh;
    test::prepareSettled (engine, p);
    test::prepareSettled (fresh, p);
    auto first = test::noise (64, 5);
    // Sample 40 lies in the second and last chunk of this run, so the comparison begins with the
    // very next chunk.
    first[0][40] = infinity;
    test::runChunks (engine, first);

    auto a = test::noise (640, 6);
    auto b = a;
    test::runChunks (engine, a);
    test::runChunks (fresh, b);
    // Equality is exact, so even a trace of the infinity in a filter or envelope would show.
    EXPECT_EQ (a, b);
}

TEST (SaturationEngineRobustness, badInputStaysFiniteAndNeverAllocates)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    // The sizes lie below, at and above 32. As six sizes alternate with three factors, each size
    // keeps meeting the same one: 1 and 33 ask for 1x, 7 and 100 for 2x, 32 and 512 for 4x.
    const int blockSizes[] = { 1, 7, 32, 33, 100, 512 };

    for (auto rate : rates)
        for (int mode = 0; mode < 3; ++mode)
        {
            ParameterSnapshot p;
            p.mode = mode;
            p.drive = 1.0f;
            p.texture = 1.0f;
            p.tone = 1.0f;
            p.mix = 1.0f;
            p.outputGain = 3.98f;
            SaturationEngine engine;
            test::prepareSettled (engine, p, rate);

            // Denormals, huge values and isolated non-finite samples, well apart.
            auto signal = test::noise (6000, mode + 1);
            for (size_t i = 0; i < 6000; ++i)
            {
                // The index picks both channel and kind: 500 puts -infinity in the left channel,
                // 1497 a NaN in the right.
                if (i % 997 == 500)
                    signal[i % 2][i] = (i % 3 == 0) ? notANumber : (i % 3 == 1 ? infinity : -infinity);
                // 1.0e-41 is below the smallest normal float, about 1.2e-38, so it is stored as a
                // denormal.
                if (i >= 2000 && i < 2600)
                    signal[0][i] = signal[1][i] = 1.0e-41f;
                // The products stay finite, at most about 5e29, so the check below demands finite
                // output for them; squaring one would overflow.
                if (i >= 3000 && i < 3100)
                    signal[0][i] *= 1.0e30f;
            }
            // Needed to tell a bad input sample from a bad result, and copied before the counter
            // starts because the copy itself allocates.
            const auto input = signal;

            corvane::test::ScopedAllocationCounter allocations;
            int start = 0, block = 0;
            while (start < 6000)
            {
                const auto n = std::min (blockSizes[block % 6], 6000 - start);
                p.oversampling = block % 3; // a new request every block
                // Blocks are often much shorter than the fades, so new requests arrive while
                // earlier ones are still under way.
                engine.setParameters (p);
                float* io[2] = { signal[0].data() + start, signal[1].data() + start };
                engine.processChunk (io, 2, n);
                start += n;
                ++block;
            }
            EXPECT_EQ (allocations.count(), 0u);

            for (int ch = 0; ch < 2; ++ch)
                for (size_t i = 0; i < 6000; ++i)
                    if (! std::isfinite (signal[(size_t) ch][i]))
                    {
                        // Only a non-finite input at 1x passes through, at its own sample.
                        ASSERT_FALSE (std::isfinite (input[(size_t) ch][i])) << rate << " " << mode << " " << i;
                    }
        }
}

TEST (SaturationEngineRobustness, processAllocatesNothingAfterPrepare)
{
    SaturationEngine engine;
    engine.prepare (48000.0);
    auto signal = test::noise (4096);
    ParameterSnapshot p;

    corvane::test::ScopedAllocationCounter allocations;
    for (int round = 0; round < 6; ++round)
    {
        // The rounds pair modes 0, 1, 2 with factors 1, 2, 0, twice over, and the fifth round is
        // bypassed, so fades into and out of bypass are counted too.
        p.mode = round % 3;
        p.oversampling = (round + 1) % 3;
        p.bypass = round == 4;
        engine.setParameters (p);
        test::runChunks (engine, signal);
    }
    // Both calls are made while the counter is alive, so they must not allocate either.
    engine.reset();
    engine.clearState();
    EXPECT_EQ (allocations.count(), 0u);
}
