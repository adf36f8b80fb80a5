/*
 * Runs TessardProcessor the way a host does and checks the layer between host and engine: turning
 * parameters into a snapshot, reporting latency, handling channels and splitting blocks into
 * chunks. Where exact audio matters, a bare SaturationEngine fed by hand serves as the reference.
 * Parameters are set in two ways: setReal() for ordinary changes, and setRaw() for values that a
 * parameter would not normally hold. After prepareToPlay() a changed latency is reported by a
 * timer on the message thread, so the tests call pumpMessages() before they read it.
 */
#include "TessardProcessor.h"
#include "support/ParameterTableChecks.h"
#include "TessardParameterTable.h"
#include "support/AllocationCounter.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessard;

namespace
{
struct ProcessorFixture : ::testing::Test
{
    corvane::test::TempHome home;
    TessardProcessor processor;

    // Stores straight into the atomic that the parameter tree keeps for this id, with no range
    // check and no listener call. That makes inputs such as 7, -3 or NaN possible.
    void setRaw (const char* id, float value) { processor.apvts.getRawParameterValue (id)->store (value); }

    void setReal (const char* id, float value) { corvane::test::setParameter (processor.apvts, id, value); }

    /** Lets the latency timer run. */
    static void pumpMessages (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    void process (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const auto n = std::min (blockSize, buffer.getNumSamples() - start);
            // The block refers to the caller's samples and does not copy them, so processing is in
            // place. The last block may be shorter: 300 samples in blocks of 128 give 128, 128 and
            // 44.
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            processor.processBlock (block, midi);
        }
    }

    static juce::AudioBuffer<float> noise (int channels, int n, juce::int64 seed = 3)
    {
        juce::AudioBuffer<float> b (channels, n);
        // One generator fills the channels one after the other, so left and right differ, and the
        // fixed seed gives the same noise in every run.
        juce::Random r (seed);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                b.setSample (c, i, r.nextFloat() - 0.5f);
        return b;
    }
};
} // namespace

TEST_F (ProcessorFixture, snapshotRules)
{
    auto s = processor.snapshotParameters();
    EXPECT_EQ (s.mode, 0);
    EXPECT_FLOAT_EQ (s.drive, 0.25f);
    EXPECT_FLOAT_EQ (s.texture, 0.35f);
    EXPECT_FLOAT_EQ (s.mix, 0.5f);
    EXPECT_EQ (s.outputGain, 1.0f);
    EXPECT_TRUE (s.autoGain);
    EXPECT_EQ (s.oversampling, 1);
    EXPECT_FALSE (s.bypass);

    // Indices round halves to even and are clamped to 0..2.
    const std::pair<float, int> indices[] = { { 0.5f, 0 }, { 1.5f, 2 }, { 0.49f, 0 }, { 1.2f, 1 }, { 2.5f, 2 }, { 7.0f, 2 }, { -3.0f, 0 } };
    for (auto [raw, index] : indices)
    {
        setRaw (tessard::params::mode.id, raw);
        setRaw (tessard::params::oversampling.id, raw);
        s = processor.snapshotParameters();
        EXPECT_EQ (s.mode, index) << raw;
        EXPECT_EQ (s.oversampling, index) << raw;
    }

    // Both -100 dB and NaN must give silence. A plain conversion of -100 dB would be 0.00001, ten
    // times the tolerance below, so that case needs a real cutoff to zero.
    const std::pair<float, float> gains[] = {
        { -24.0f, 0.0630957f },
        { 12.0f, 3.9810717f },
        { 0.0f, 1.0f },
        { -100.0f, 0.0f },
        { std::nanf (""), 0.0f },
    };
    for (auto [dB, gain] : gains)
    {
        setRaw (tessard::params::output.id, dB);
        EXPECT_NEAR (processor.snapshotParameters().outputGain, gain, 1.0e-6f) << dB;
    }

    // The switches turn on at 0.5, so 0.49 is still off.
    setRaw (tessard::params::autogain.id, 0.49f);
    setRaw (tessard::params::bypass.id, 0.5f);
    setRaw (tessard::params::drive.id, 62.0f);
    s = processor.snapshotParameters();
    EXPECT_FALSE (s.autoGain);
    EXPECT_TRUE (s.bypass);
    // Compared exactly: percent becomes a fraction by multiplying by 0.01f, and dividing by 100
    // could round differently.
    EXPECT_EQ (s.drive, 62.0f * 0.01f);
}

TEST_F (ProcessorFixture, passesAudioThroughBeforePrepare)
{
    auto buffer = noise (2, 300);
    const auto input = buffer;
    process (buffer, 128);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    EXPECT_EQ (processor.getLatencySamples(), 0);
    pumpMessages (250);
    EXPECT_EQ (processor.getLatencySamples(), 0); // the timer waits for the first prepare
}

TEST_F (ProcessorFixture, latencyFollowsTheOversamplingChoice)
{
    processor.prepareToPlay (48000.0, 512);
    const auto& engine = processor.getEngine();
    // prepareToPlay() reports the latency itself, so no message loop has to run before this check.
    EXPECT_EQ (processor.getLatencySamples(), engine.latencyFor (1));
    EXPECT_GT (engine.latencyFor (1), 0);

    // The choice starts at 1 and each entry differs from the one before, so every pass needs the
    // timer to pick up a real change.
    for (int index : { 2, 0, 1 })
    {
        setReal (tessard::params::oversampling.id, (float) index);
        pumpMessages (250);
        EXPECT_EQ (processor.getLatencySamples(), engine.latencyFor (index)) << index;
    }

    // An index outside the choices reports no latency.
    setRaw (tessard::params::oversampling.id, 3.0f);
    pumpMessages (250);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.05);
}

TEST_F (ProcessorFixture, latencyIsRightAfterAStateRestore)
{
    setReal (tessard::params::oversampling.id, 2.0f);
    juce::MemoryBlock fourTimes;
    processor.getStateInformation (fourTimes);
    // Moves away from the saved choice, so this processor can get back to index 2 only through the
    // restored state.
    setReal (tessard::params::oversampling.id, 0.0f);

    // Restored before the first prepare: reported by prepare itself.
    {
        TessardProcessor other;
        other.setStateInformation (fourTimes.getData(), (int) fourTimes.getSize());
        other.prepareToPlay (44100.0, 256);
        EXPECT_EQ (other.getLatencySamples(), other.getEngine().latencyFor (2));
    }

    // Restored while running: the timer catches up.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    processor.setStateInformation (fourTimes.getData(), (int) fourTimes.getSize());
    pumpMessages (250);
    EXPECT_EQ (processor.getLatencySamples(), processor.getEngine().latencyFor (2));
}

TEST_F (ProcessorFixture, monoInputIsCopiedToBothChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 512);

    // The buffer has two channels although the input is mono, because the stereo output needs
    // both. Channel 1 starts with different noise, so equal results show that its old content was
    // replaced.
    auto buffer = noise (2, 700);
    process (buffer, 256);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i)) << i;
}

TEST_F (ProcessorFixture, chunksRestartAtEveryHostBlock)
{
    setReal (tessard::params::oversampling.id, 0.0f);
    processor.prepareToPlay (48000.0, 512);
    SaturationEngine engine;
    auto snapshot = processor.snapshotParameters();
    // Set before prepare(), so the engine starts from the same settings as the processor and its
    // ramps later have the same way to go.
    engine.setParameters (snapshot);
    engine.prepare (48000.0);

    // Move the slow ramps so that chunk boundaries matter.
    setReal (tessard::params::texture.id, 90.0f);
    setReal (tessard::params::tone.id, 10.0f);
    snapshot = processor.snapshotParameters();

    auto buffer = noise (2, 70);
    // Copied before the processor runs, because processBlock() works in place and the reference
    // engine needs the same input.
    auto expected = buffer;
    juce::MidiBuffer midi;
    {
        juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 2, 0, 40);
        juce::AudioBuffer<float> second (buffer.getArrayOfWritePointers(), 2, 40, 30);
        processor.processBlock (first, midi);
        processor.processBlock (second, midi);
    }
    engine.setParameters (snapshot);
    // The host block of 40 splits into 32 + 8, and the next block starts a new chunk at 40. Chunks
    // carried across host blocks would instead meet at 32 and 64.
    for (auto [start, n] : { std::pair { 0, 32 }, std::pair { 32, 8 }, std::pair { 40, 30 } })
    {
        float* io[2] = { expected.getWritePointer (0, start), expected.getWritePointer (1, start) };
        engine.processChunk (io, 2, n);
    }
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 70; ++i)
            ASSERT_EQ (buffer.getSample (c, i), expected.getSample (c, i)) << c << " " << i;

    // A block of 0 samples changes nothing and does not crash.
    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);
}

TEST_F (ProcessorFixture, processBlockAllocatesNothingEvenForBlocksLargerThanPrepared)
{
    processor.prepareToPlay (48000.0, 64);
    auto buffer = noise (2, 2000);
    juce::MidiBuffer midi;
    // A first call outside the counter, so whatever happens once on first use is not counted.
    processor.processBlock (buffer, midi);

    // Counts from here on, with blocks of 2000 samples against the 64 announced to
    // prepareToPlay(). Mode and oversampling run through 0, 1, 2 in turn, and setRaw() calls no
    // listeners, so the changes themselves add nothing to the count.
    corvane::test::ScopedAllocationCounter allocations;
    for (int i = 0; i < 20; ++i)
    {
        setRaw (tessard::params::oversampling.id, (float) (i % 3));
        setRaw (tessard::params::mode.id, (float) (i % 3));
        processor.processBlock (buffer, midi);
    }
    processor.reset();
    // Read before the sample checks, so the count covers just the loop and reset().
    EXPECT_EQ (allocations.count(), 0u);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
}

TEST (TessardProcessor, parametersFollowTheTable)
{
    tessard::TessardProcessor processor;
    corvane::test::expectParametersFollowTable (processor, tessard::params::table);
}
