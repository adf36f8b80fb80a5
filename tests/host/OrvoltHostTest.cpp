// Corvane Orvolt through the VST3 host: silence, the dry/wet law, the width law and the tail.
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane::host;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Each test loads its own instances through load(), so no reverb tail or setting carries over from
// one case to the next.
class OrvoltHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running.
        if (! bundleFor ("Orvolt").exists())
            GTEST_FAIL() << "no built bundle for Orvolt";
    }

    /** A prepared instance whose parameter changes have reached the plug-in and whose ramps have
        settled, on silence, so its reverb is still empty. */
    std::unique_ptr<juce::AudioPluginInstance> load (std::initializer_list<std::pair<const char*, const char*>> settings)
    {
        auto instance = loadPlugin ("Orvolt", sampleRate, blockSize);
        // EXPECT is used because ASSERT cannot return from a function with a result. Callers
        // assert on the null pointer themselves.
        EXPECT_NE (instance, nullptr);
        if (instance == nullptr)
            return instance;
        instance->prepareToPlay (sampleRate, blockSize);
        for (const auto& [id, text] : settings)
            setParameterText (*instance, id, text);
        // One second is 48000 samples: 93 full blocks and a last one of 384. The settings travel
        // with these blocks, so a measurement must come after them.
        juce::AudioBuffer<float> settle (2, (int) sampleRate);
        settle.clear();
        processInBlocks (*instance, settle, blockSize);
        EXPECT_TRUE (isSilent (settle));
        return instance;
    }

    static juce::AudioBuffer<float> noise (int numSamples = (int) sampleRate)
    {
        // Each call with the same length gives the same signal, so separate instances can be
        // compared on equal input.
        juce::AudioBuffer<float> buffer (2, numSamples);
        fillNoise (buffer, 17, 0.7f);
        return buffer;
    }

    static juce::AudioBuffer<float> run (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> out;
        // Processing overwrites its buffer, so the copy keeps the input intact for the comparison.
        out.makeCopyOf (input);
        processInBlocks (instance, out, blockSize);
        return out;
    }

    /** With these settings the output is the input bit for bit. */
    void expectInputUntouched (std::initializer_list<std::pair<const char*, const char*>> settings)
    {
        auto instance = load (settings);
        ASSERT_NE (instance, nullptr);
        const auto input = noise();
        const auto out = run (*instance, input);
        // Stops at the first differing sample instead of reporting thousands.
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (out.getSample (c, n), input.getSample (c, n)) << c << " " << n;
    }
};
} // namespace

TEST_F (OrvoltHost, SilenceGivesExactZeros)
{
    for (const char* mode : { "Room", "Hall", "Void" })
    {
        // Fully wet with the longest decay, so a residue in the reverb would not be masked by dry
        // signal or die away quickly.
        auto instance = load ({ { "mode", mode }, { "mix", "100" }, { "decay", "20" } });
        ASSERT_NE (instance, nullptr);
        juce::AudioBuffer<float> silence (2, (int) sampleRate * 3);
        silence.clear();
        processInBlocks (*instance, silence, blockSize);
        EXPECT_TRUE (isSilent (silence)) << mode;
    }
}

TEST_F (OrvoltHost, MixZeroGivesTheInputBitForBit)
{
    // At mix 0 the wet gain is 0 and the dry gain min (2, 1) = 1. Void and full width check that
    // neither touches the dry path.
    expectInputUntouched ({ { "mix", "0" }, { "mode", "Void" }, { "width", "200" } });
}

TEST_F (OrvoltHost, MixLawAddsDryAndWetAtTheMiddle)
{
    // Against the fully wet output W of the same input x: mix m gives
    // min (2m, 1) W + min (2 (1 - m), 1) x, so at 50 % both gains are 1.
    const auto input = noise();
    auto wetInstance = load ({ { "mix", "100" } });
    ASSERT_NE (wetInstance, nullptr);
    const auto wet = run (*wetInstance, input);
    // If W were silent, the comparisons below would say nothing about the wet gain.
    ASSERT_GT (wet.getRMSLevel (0, 0, wet.getNumSamples()), 0.01f);

    // Mix, wet gain, dry gain. At 30 % the wet gain is 2 x 0.3 = 0.6 and the dry gain is held at
    // 1; at 75 % the wet gain is held at 1 and the dry gain is 2 x 0.25 = 0.5.
    const std::tuple<const char*, float, float> cases[] = { { "50", 1.0f, 1.0f }, { "30", 0.6f, 1.0f }, { "75", 1.0f, 0.5f } };
    for (auto [mix, wetGain, dryGain] : cases)
    {
        // A fresh instance with the same settling time as the wet one, so its reverb output lines
        // up with W sample by sample.
        auto instance = load ({ { "mix", mix } });
        ASSERT_NE (instance, nullptr);
        const auto out = run (*instance, input);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_NEAR (out.getSample (c, n), wetGain * wet.getSample (c, n) + dryGain * input.getSample (c, n), 1e-5f)
                    << "mix " << mix << " at " << c << " " << n;
    }
}

TEST_F (OrvoltHost, ZeroWidthGivesAMonoWetSignal)
{
    for (const char* mode : { "Room", "Hall", "Void" })
    {
        auto instance = load ({ { "mix", "100" }, { "width", "0" }, { "mode", mode } });
        ASSERT_NE (instance, nullptr);
        const auto out = run (*instance, noise());
        // Two silent channels would also be equal, so the wet signal must be present first.
        ASSERT_GT (out.getRMSLevel (0, 0, out.getNumSamples()), 0.01f);
        for (int n = 0; n < out.getNumSamples(); ++n)
            ASSERT_EQ (out.getSample (0, n), out.getSample (1, n)) << mode << " " << n;
    }

    // Full width keeps the two sides apart.
    auto wide = load ({ { "mix", "100" }, { "width", "200" } });
    ASSERT_NE (wide, nullptr);
    const auto out = run (*wide, noise());
    // Left minus right: it would be zero throughout if the channels matched.
    auto difference = out;
    difference.addFrom (0, 0, out, 1, 0, out.getNumSamples(), -1.0f);
    EXPECT_GT (difference.getRMSLevel (0, 0, out.getNumSamples()), 0.01f);
}

TEST_F (OrvoltHost, TailFollowsDecayAndPreDelay)
{
    // Pre-delay + 1.25 x decay + 0.25 s of onset.
    const std::tuple<const char*, const char*, double> cases[] = { { "20", "200", 25.45 }, { "0.3", "0", 0.625 }, { "2.5", "40", 3.415 } };
    // 200 ms + 1.25 x 20 s + 0.25 s = 25.45 s, and 40 ms + 1.25 x 2.5 s + 0.25 s = 3.415 s.
    for (auto [decay, predelay, tail] : cases)
    {
        auto instance = load ({ { "decay", decay }, { "predelay", predelay } });
        ASSERT_NE (instance, nullptr);
        // One sample of tolerance, as the wrapper passes the tail on in whole samples.
        EXPECT_NEAR (instance->getTailLengthSeconds(), tail, 1.0 / sampleRate) << decay << " s, " << predelay << " ms";
    }
}

TEST_F (OrvoltHost, BypassPassesTheInputUntouched)
{
    // Without bypass, a mix of 60 would give a wet gain of 1 and a dry gain of 0.8, so an exact
    // match shows that bypass overrides the mix.
    expectInputUntouched ({ { "bypass", "On" }, { "mode", "Void" }, { "mix", "60" } });
}
