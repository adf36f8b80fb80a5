// Corvane Threnby through the VST3 host: what a constant input shows of the modulation, its
// rate, its lock to the transport, the pan law and the dry path.
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane::host;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Each test loads its own instance, so no phase, ramp or parameter carries over from one test to
// the next.
class ThrenbyHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing bundle gives one
        // clear message per test instead of a failed load.
        if (! bundleFor ("Threnby").exists())
            GTEST_FAIL() << "no built bundle for Threnby";
    }

    // Can return null: a function with a return value can't use ASSERT, so the failure is only
    // recorded here. Callers check the pointer with ASSERT_NE before they use it.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = sampleRate)
    {
        auto instance = loadPlugin ("Threnby", rate, blockSize);
        EXPECT_NE (instance, nullptr);
        if (instance != nullptr)
            instance->prepareToPlay (rate, blockSize);
        return instance;
    }
};

juce::AudioBuffer<float> constant (int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);
    return buffer;
}

// The sample indices of the deepest point of each dip of channel 0 below the threshold.
std::vector<int> troughs (const juce::AudioBuffer<float>& buffer, float threshold, int from)
{
    std::vector<int> found;
    int best = -1;
    for (int n = from; n < buffer.getNumSamples(); ++n)
    {
        const auto v = std::abs (buffer.getSample (0, n));
        if (v < threshold)
        {
            // The strict comparison keeps the first of several equal minima, so a flat bottom is
            // reported at its first sample.
            if (best < 0 || v < std::abs (buffer.getSample (0, best)))
                best = n;
        }
        else if (best >= 0)
        {
            found.push_back (best);
            best = -1;
        }
    }
    // A dip that is still below the threshold at the end of the buffer is dropped, because its
    // deepest point may not have been reached yet.
    return found;
}

// Breath at full depth closes once a cycle: the spacing of the dips is the modulation period.
void expectPeriod (const std::vector<int>& dips, double expectedSamples, int minimumCount)
{
    // Without this check an output that never dips would pass, since the loop below would have no
    // spacing to compare. A failure leaves only this helper; the calling test goes on.
    ASSERT_GE ((int) dips.size(), minimumCount);
    for (size_t i = 1; i < dips.size(); ++i)
        EXPECT_NEAR (dips[i] - dips[i - 1], expectedSamples, 2.0) << "dip " << i;
}

// The dip searches depend on depth 100: with an input of 0.5 the threshold of 0.02 is reached only
// where the gain falls below 0.04.
void fullDepthBreath (juce::AudioPluginInstance& instance)
{
    setParameterText (instance, "mode", "Breath");
    setParameterText (instance, "depth", "100");
    setParameterText (instance, "shape", "50");
}
} // namespace

TEST_F (ThrenbyHost, freeRatePeriod)
{
    for (const double hz : { 0.5, 2.0, 5.0, 12.5 })
    {
        SCOPED_TRACE (hz);
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        fullDepthBreath (*instance);
        setParameterText (*instance, "rate", juce::String (hz));

        // A playing transport changes nothing while sync is off.
        TestPlayHead head;
        // Four periods, but at least one second: 8 s at 0.5 Hz, 1 s at 12.5 Hz. The search skips
        // the first 0.2 s, in which the parameters may still be moving; at 0.5 Hz that leaves 3.9
        // periods, enough for the two dips asked for.
        auto buffer = constant ((int) (sampleRate * juce::jmax (1.0, 4.0 / hz)), 0.5f);
        processInBlocks (*instance, buffer, blockSize, &head);
        expectPeriod (troughs (buffer, 0.02f, (int) (0.2 * sampleRate)), sampleRate / hz, 2);
    }
}

TEST_F (ThrenbyHost, divisionsAt120BpmFallOnTheGrid)
{
    const struct
    {
        const char* division;
        double beats;
    } cases[] = { { "1/1", 4.0 }, { "1/4", 1.0 }, { "1/8", 0.5 }, { "1/4 D", 1.5 }, { "1/8 T", 1.0 / 3.0 }, { "1/16", 0.25 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.division);
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        fullDepthBreath (*instance);
        setParameterText (*instance, "sync", "On");
        setParameterText (*instance, "division", c.division);

        // The transport starts off the grid.
        TestPlayHead head;
        // Not a multiple of any period in the table. A cycle counted from the start of playback
        // would therefore miss the grid, for 1/16 (6000 samples) by 1777 samples.
        const juce::int64 start = 7777;
        head.timeInSamples = start;
        // One beat at 120 BPM is 24000 samples, so "1/4 D" gives 36000 and "1/8 T" 8000. The tempo
        // isn't set here: the test relies on the play head starting out at 120.
        const auto period = sampleRate * 60.0 / 120.0 * c.beats;
        auto buffer = constant ((int) (period * 4.5), 0.5f);
        processInBlocks (*instance, buffer, blockSize, &head);
        const auto dips = troughs (buffer, 0.02f, (int) (period * 0.5));
        expectPeriod (dips, period, 3);
        // Locked: the gain closes on every division counted from position 0.
        for (const auto dip : dips)
        {
            // std::remainder gives the signed distance to the nearest grid line. For 1/4, a dip at
            // 16223 is position 24000 and gives 0; one sample earlier gives -1, where fmod would
            // give 23999 and fail.
            const auto offGrid = std::remainder ((double) (dip + start), period);
            EXPECT_NEAR (offGrid, 0.0, 2.0) << "dip at " << dip;
        }
    }
}

TEST_F (ThrenbyHost, runsStartedAtDifferentPositionsAgreeAtTheSamePosition)
{
    // A swung 1/8 stutter, so the pairing of gates from position 0 matters too: the second run
    // starts three eighths into the bar, on the second gate of a pair.
    auto setUp = [this]
    {
        auto instance = load();
        setParameterText (*instance, "mode", "Stutter");
        setParameterText (*instance, "depth", "100");
        setParameterText (*instance, "shape", "40");
        setParameterText (*instance, "swing", "50");
        setParameterText (*instance, "phase", "90");
        setParameterText (*instance, "sync", "On");
        setParameterText (*instance, "division", "1/8");
        return instance;
    };
    auto first = setUp();
    auto second = setUp();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const int offset = 18000; // 0.375 s: 0.75 quarter notes, the fourth eighth at 120 BPM
    TestPlayHead headA, headB;
    headB.timeInSamples = offset;
    auto a = constant (96000, 0.5f);
    // Shorter by the offset, so both runs end at transport position 96000.
    auto b = constant (96000 - offset, 0.5f);
    processInBlocks (*first, a, blockSize, &headA);
    processInBlocks (*second, b, blockSize, &headB);

    // Compare once the second run's parameter ramps and fades are over (200 ms).
    float worst = 0.0f;
    for (int n = offset + 9600; n < 96000; ++n)
        for (int c = 0; c < 2; ++c)
            worst = std::max (worst, std::abs (a.getSample (c, n) - b.getSample (c, n - offset)));
    EXPECT_LT (worst, 1e-4f);
    // Two silent outputs would agree as well, so the first run must also be heard in the compared
    // range.
    EXPECT_GT (a.getMagnitude (0, offset + 9600, 96000 - offset - 9600), 0.5f) << "the gate opens";
}

TEST_F (ThrenbyHost, panModeKeepsThePowerConstant)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    setParameterText (*instance, "mode", "Tide");
    setParameterText (*instance, "depth", "100");
    setParameterText (*instance, "rate", "1");

    // Two cycles at 1 Hz. After the 9600 samples skipped below, 1.8 cycles remain, so both ends of
    // the pan are passed.
    auto buffer = constant (96000, 0.5f);
    processInBlocks (*instance, buffer, blockSize);
    float lowest = 1.0f, highest = 0.0f, worst = 0.0f;
    for (int n = 9600; n < buffer.getNumSamples(); ++n)
    {
        const auto l = buffer.getSample (0, n), r = buffer.getSample (1, n);
        // Centred, both sides are 0.5 and the squares add up to 0.5; fully left, 0.7071 squared is
        // 0.5 again.
        worst = std::max (worst, std::abs (l * l + r * r - 0.5f));
        lowest = std::min (lowest, l);
        highest = std::max (highest, l);
    }
    EXPECT_LT (worst, 2e-3f) << "L^2 + R^2 stays at twice the mid's power";
    EXPECT_LT (lowest, 0.02f) << "pans fully right";
    EXPECT_GT (highest, 0.69f) << "and fully left (sqrt 2 x 0.5)";
}

TEST_F (ThrenbyHost, mixZeroPassesTheInput)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    setParameterText (*instance, "mode", "Stutter");
    setParameterText (*instance, "depth", "100");
    setParameterText (*instance, "width", "180");
    setParameterText (*instance, "mix", "0");

    juce::AudioBuffer<float> buffer (2, 24000);
    fillNoise (buffer, 17);
    // Processing overwrites the buffer in place, so the comparison needs a copy taken before it.
    const auto input = buffer;
    processInBlocks (*instance, buffer, blockSize);
    // The mix moves over 20 ms; after that the output is the input, bit for bit.
    for (int n = 960; n < buffer.getNumSamples(); ++n)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n)) << n;
}

TEST_F (ThrenbyHost, badTransportsAndRatesStayFiniteAndKeepModulating)
{
    for (const double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        auto instance = load (rate);
        ASSERT_NE (instance, nullptr);
        fullDepthBreath (*instance);
        setParameterText (*instance, "sync", "On");
        setParameterText (*instance, "division", "1/16");

        TestPlayHead head;
        head.sampleRate = rate;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // Set by hand rather than through processInBlocks, because the transport changes between
        // single blocks.
        instance->setPlayHead (&head);
        float lowest = 1.0f, highest = 0.0f;
        for (int block = 0; block < 400; ++block)
        {
            // The fields keep their values from block to block, so each fault lasts until a later
            // case undoes it: the NaN tempo is replaced by 1e6, then by 120. Blocks 6 and 7 of
            // each round run on a normal, playing transport.
            switch (block % 8)
            {
                case 0: head.present = false; break;                                              // no position
                case 1:
                    head.present = true;
                    head.hasTempo = false;
                    break;                        // no tempo
                case 2:
                    head.hasTempo = true;
                    head.bpm = std::numeric_limits<double>::quiet_NaN();
                    break;
                case 3: head.bpm = 1e6; break;                                                    // out of range
                case 4:
                    head.bpm = 120.0;
                    head.playing = false;
                    break;                            // stopped
                case 5:
                    head.playing = true;
                    // At 22050 Hz this jumps back 6615 samples, while the eight blocks of a round
                    // cover only 4096, so the position also works its way below zero.
                    head.timeInSamples -= (juce::int64) (rate * 0.3);
                    break; // loop
                default: break;
            }
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, blockSize);
            if (block == 200)
                buffer.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
            instance->processBlock (buffer, midi);
            head.advance (blockSize);
            ASSERT_TRUE (allFinite (buffer)) << rate << " Hz, block " << block;
            // Only blocks after the NaN count towards the extremes, so the modulation has to
            // outlive it. At 192 kHz these 199 blocks last 0.53 s, four sixteenths of 0.125 s.
            if (block > 200)
                for (int n = 0; n < blockSize; ++n)
                {
                    lowest = std::min (lowest, buffer.getSample (0, n));
                    highest = std::max (highest, buffer.getSample (0, n));
                }
        }
        // Relative to the input of 0.5, the gain has to fall below 0.2 and rise above 1.1; an
        // output stuck at silence or at the input level fails.
        EXPECT_LT (lowest, 0.1f) << rate;
        EXPECT_GT (highest, 0.55f) << rate;
        // The head is declared after the instance and so is destroyed first; detaching it keeps
        // the plug-in from holding a dangling pointer.
        instance->setPlayHead (nullptr);
        instance->releaseResources();
    }
}
