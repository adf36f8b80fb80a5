// Corvane Tessard through the VST3 host: the reported latency of each oversampling factor and
// how it follows parameter changes and state restores, silence, the latency-matched dry path
// (mix 0 and bypass), the linear mix, and factory programs.
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvane::host;

namespace
{
// The latencies below are counted in samples at this rate, so changing it may call for new
// expected values.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// The integer latencies of the 2x and 4x half-band oversamplers, in host samples.
constexpr int latencyOf[] = { 0, 49, 61 };
// Shares its index with latencyOf: factor 2 is "4x" with 61 samples.
const char* const factorText[] = { "1x", "2x", "4x" };

class TessardHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! bundleFor ("Tessard").exists())
            GTEST_FAIL() << "no built bundle for Tessard";
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so work only in void
    // functions. A failed load therefore returns null, and the tests that use the instance
    // directly assert on it again.
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        auto instance = loadPlugin ("Tessard", sampleRate, blockSize);
        EXPECT_NE (instance, nullptr);
        return instance;
    }

    /** The plug-in reports its latency from prepareToPlay and its timer; the host hears of it
        through restartComponent, which JUCE's hosting delivers on the message thread. */
    static bool latencyBecomes (juce::AudioPluginInstance& instance, int expected)
    {
        // Runs the message loop in steps of 50 ms, up to 40 times, so it waits about two seconds
        // at most and stops as soon as the value matches. A value that already matches returns at
        // once without dispatching messages, so a test of a change must start from a different
        // latency.
        for (int i = 0; i < 40 && instance.getLatencySamples() != expected; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        return instance.getLatencySamples() == expected;
    }
};

/** The parameter values (real units) that the plug-in itself holds, read from its saved
    state: JUCE 7's host does not update its parameter objects when the plug-in moves its own
    parameters, as a program change does. */
std::map<juce::String, double> pluginValues (juce::AudioPluginInstance& instance)
{
    std::map<juce::String, double> values;
    const auto hostState = saveState (instance);
    // Two layers are unpacked: the host's XML, then the base64 text of its IComponent element,
    // which holds the plug-in's own XML in the same binary wrapping. Failure at either layer gives
    // an empty map.
    auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
        return values;
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding (component->getAllSubText());
    if (auto state = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()))
        for (auto* child : state->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getDoubleAttribute ("value");
    return values;
}

/** Output of a fresh, settled instance for the same noise, at the given texts. */
juce::AudioBuffer<float> render (std::unique_ptr<juce::AudioPluginInstance> instance,
                                 std::initializer_list<std::pair<const char*, const char*>> settings)
{
    // The settings are made before prepareToPlay, so processing starts with them in place instead
    // of changing over partway through the buffer.
    for (auto [id, text] : settings)
        setParameterText (*instance, id, text);
    instance->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, 8192);
    // The fixed seed gives each call the same input, which lets the mix test compare three renders
    // sample by sample.
    fillNoise (buffer, 17);
    processInBlocks (*instance, buffer, blockSize);
    instance->releaseResources();
    return buffer;
}
} // namespace

TEST_F (TessardHost, latencyOfEachOversamplingFactor)
{
    for (int factor = 0; factor < 3; ++factor)
    {
        // A new instance for each factor keeps a latency reported for the previous one from
        // satisfying the wait.
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        setParameterText (*instance, "oversampling", factorText[factor]);
        instance->prepareToPlay (sampleRate, blockSize);
        EXPECT_TRUE (latencyBecomes (*instance, latencyOf[factor])) << factorText[factor];
        instance->releaseResources();
    }
}

TEST_F (TessardHost, latencyFollowsAParameterChange)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (sampleRate, blockSize);
    // Expects 49 samples before anything is set, so 2x is the default, and the first change in the
    // loop starts from a known latency.
    ASSERT_TRUE (latencyBecomes (*instance, latencyOf[1]));
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Each step differs from the one before, from 49 to 61, 0, 49 and 61, so an old latency cannot
    // pass for the new one.
    for (int factor : { 2, 0, 1, 2 })
    {
        setParameterText (*instance, "oversampling", factorText[factor]);
        fillNoise (buffer, factor);
        processInBlocks (*instance, buffer, blockSize);
        EXPECT_TRUE (latencyBecomes (*instance, latencyOf[factor])) << "now " << instance->getLatencySamples()
                                                                    << ", wanted " << latencyOf[factor];
    }
    instance->releaseResources();
}

TEST_F (TessardHost, latencyFollowsAStateRestore)
{
    // Only these two blocks outlive the source instance, so what the next instance reports can
    // come only from the saved state.
    juce::MemoryBlock fourTimes, oneTime;
    {
        auto source = load();
        ASSERT_NE (source, nullptr);
        setParameterText (*source, "oversampling", "4x");
        fourTimes = saveState (*source);
        setParameterText (*source, "oversampling", "1x");
        oneTime = saveState (*source);
    }

    // A project that loads: state first, then activation.
    auto loading = load();
    ASSERT_NE (loading, nullptr);
    restoreState (*loading, fourTimes);
    loading->prepareToPlay (sampleRate, blockSize);
    EXPECT_TRUE (latencyBecomes (*loading, latencyOf[2]));

    // A restore into a running instance.
    restoreState (*loading, oneTime);
    EXPECT_TRUE (latencyBecomes (*loading, 0)) << loading->getLatencySamples();
    restoreState (*loading, fourTimes);
    EXPECT_TRUE (latencyBecomes (*loading, latencyOf[2])) << loading->getLatencySamples();
    loading->releaseResources();
}

TEST_F (TessardHost, silenceGivesExactZerosInEveryModeAndFactor)
{
    // Nine combinations, each on a new instance so that no filter state or tail carries over.
    for (const char* mode : { "Warm", "Grit", "Broken" })
        for (const char* factor : factorText)
        {
            auto instance = load();
            ASSERT_NE (instance, nullptr);
            setParameterText (*instance, "mode", mode);
            setParameterText (*instance, "oversampling", factor);
            setParameterText (*instance, "drive", "100");
            setParameterText (*instance, "texture", "90");
            instance->prepareToPlay (sampleRate, blockSize);
            // 16384 samples are 32 blocks, about a third of a second at 48 kHz, which leaves time
            // for slow output to build up after the start.
            juce::AudioBuffer<float> buffer (2, 16384);
            buffer.clear();
            processInBlocks (*instance, buffer, blockSize);
            EXPECT_TRUE (isSilent (buffer)) << mode << " " << factor;
            instance->releaseResources();
        }
}

TEST_F (TessardHost, mixZeroAndBypassGiveTheInputDelayedByTheLatency)
{
    for (int factor = 0; factor < 3; ++factor)
        for (bool bypass : { false, true })
        {
            auto instance = load();
            ASSERT_NE (instance, nullptr);
            setParameterText (*instance, "oversampling", factorText[factor]);
            // Mode and drive are set for strong processing, so even a little wet signal in the
            // output would break the exact comparison below.
            setParameterText (*instance, "mode", "Broken");
            setParameterText (*instance, "drive", "90");
            if (bypass)
            {
                setParameterText (*instance, "bypass", "On");
                setParameterText (*instance, "output", "+6"); // bypass ignores the output gain
            }
            else
                setParameterText (*instance, "mix", "0");
            instance->prepareToPlay (sampleRate, blockSize);
            EXPECT_TRUE (latencyBecomes (*instance, latencyOf[factor]));
            // The delay is taken from what the host was told, so the audio is checked against the
            // reported number and not just against the table.
            const auto latency = instance->getLatencySamples();

            juce::AudioBuffer<float> input (2, 6000);
            fillNoise (input, 3 + factor);
            // Processing overwrites its buffer, so the input is kept separately for the
            // comparison.
            auto output = input;
            // Blocks of 300 are smaller than the 512 prepared for, so the delay must also hold
            // across boundaries that do not fall on the maximum block size.
            processInBlocks (*instance, output, 300);
            int mismatches = 0;
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < output.getNumSamples(); ++n)
                {
                    // With 4x, samples 0 to 60 must be zero and sample 61 must equal input sample
                    // 0. The comparison has no tolerance, because a pure delay does no arithmetic
                    // on the samples.
                    const auto expected = n >= latency ? input.getSample (c, n - latency) : 0.0f;
                    // Mismatches are counted and reported once, instead of printing up to 12000
                    // separate failures.
                    mismatches += output.getSample (c, n) == expected ? 0 : 1;
                }
            EXPECT_EQ (mismatches, 0) << factorText[factor] << (bypass ? " bypass" : " mix 0");
            instance->releaseResources();
        }
}

TEST_F (TessardHost, mixIsLinearBetweenDryAndWet)
{
    for (const char* factor : { "1x", "4x" })
    {
        // All three renders use the same factor, so they have the same latency and line up without
        // any shifting.
        const auto dry = render (load(), { { "oversampling", factor }, { "mix", "0" } });
        const auto wet = render (load(), { { "oversampling", factor }, { "mix", "100" } });
        const auto quarter = render (load(), { { "oversampling", factor }, { "mix", "25" } });
        double worst = 0.0, wetLevel = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < dry.getNumSamples(); ++n)
            {
                // At 25 % mix, a dry sample of 0.4 and a wet one of 0.8 should give 0.3 + 0.2 =
                // 0.5.
                const auto expected = 0.75 * dry.getSample (c, n) + 0.25 * wet.getSample (c, n);
                worst = std::max (worst, std::abs (quarter.getSample (c, n) - expected));
                // Guards against an empty pass: if mix had no effect, all three renders would be
                // equal and worst would be 0.
                wetLevel = std::max (wetLevel, (double) std::abs (wet.getSample (c, n) - dry.getSample (c, n)));
            }
        EXPECT_LT (worst, 1.0e-6) << factor;
        EXPECT_GT (wetLevel, 0.05) << factor << ": the wet signal differs from the dry one";
    }
}
TEST_F (TessardHost, programsSetTheirValuesAndLeaveOversamplingAndBypass)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getNumPrograms(), 40);
    EXPECT_EQ (instance->getProgramName (3), "Velvet Drive");
    EXPECT_EQ (instance->getProgramName (12), "Parallel Destruction");

    // All four settings differ from what a plain reset might leave. The program must replace
    // autogain and mode, but keep oversampling and bypass.
    setParameterText (*instance, "oversampling", "4x");
    setParameterText (*instance, "bypass", "On");
    setParameterText (*instance, "autogain", "Off");
    setParameterText (*instance, "mode", "Broken");
    instance->setCurrentProgram (3);
    EXPECT_EQ (instance->getCurrentProgram(), 3);

    // Expected values are in stored units, where choices are indices and switches are 0 or 1:
    // oversampling 2 is the "4x" set above, and autogain 1 means the program turned it back on.
    const std::pair<const char*, double> velvet[] = {
        { "mode", 0 }, { "drive", 62 }, { "texture", 60 }, { "tone", 40 }, { "body", 56 }, { "dynamics", 30 }, { "mix", 100 }, { "output", -1 }, { "autogain", 1 }, { "oversampling", 2 }, { "bypass", 1 }, // left as they were
    };
    const auto values = pluginValues (*instance);
    for (auto [id, expected] : velvet)
    {
        // Checked first because at() throws on a missing ID; this way the failure names the
        // parameter.
        ASSERT_EQ (values.count (id), 1u) << id;
        EXPECT_NEAR (values.at (id), expected, 1.0e-4) << id;
    }
}
