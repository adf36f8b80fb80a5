/*
 * Runs the processor as a host would and checks what it hands to the engine and reports back: the
 * converted settings, the tail length, the tempo and the delay in use. The fixture gives each test
 * a fresh processor, and settings reach it either through the parameters or straight into their
 * raw values. Delay and tail are read back after prepareToPlay or a processed block. The remaining
 * tests cover the copy of a mono input, allocation while processing, and the parameter table.
 */
#include "LumarchProcessor.h"
#include "LumarchParameterTable.h"
#include "support/ParameterTableChecks.h"

#include "support/AllocationCounter.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace lumarch;

namespace
{
// The temporary home is declared before the processor, so it is in place when the processor is
// built and outlives it.
class LumarchProcessorTest : public testing::Test
{
protected:
    void set (const char* id, float value) { corvane::test::setParameter (processor.apvts, id, value); }

    // Writes past the parameter's range and snapping, which lets values such as 1.5 or -150 reach
    // the snapshot.
    void storeRaw (const char* id, float value) { processor.apvts.getRawParameterValue (id)->store (value); }

    void processOneBlock (int numSamples = 512)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    corvane::test::TempHome home;
    LumarchProcessor processor;
};
} // namespace

TEST_F (LumarchProcessorTest, snapshotConvertsRawValues)
{
    struct ChoiceCase
    {
        float raw;
        int mode, division;
    };
    // Unsnapped values round to the nearest index, halves to even, then clamp.
    const ChoiceCase choices[] = {
        { 1.5f, 2, 2 },
        { 0.5f, 0, 0 },
        { 2.5f, 2, 2 },
        { -0.4f, 0, 0 },
        { 3.5f, 2, 4 },
        { 11.5f, 2, 11 },
        { 7.0f, 2, 7 },
        { -3.0f, 0, 0 },
    };
    // Both choices get the same raw number but clamp at their own last index: 11.5 rounds to 12,
    // which becomes 2 for the mode and 11 for the division.
    for (auto c : choices)
    {
        storeRaw ("mode", c.raw);
        storeRaw ("division", c.raw);
        const auto s = processor.snapshotParameters (0.0);
        EXPECT_EQ (s.mode, c.mode) << c.raw;
        EXPECT_EQ (s.division, c.division) << c.raw;
    }

    // The gain is 10 ^ (dB / 20), so -6 dB gives about 0.501. From -100 dB down it is zero and not
    // merely small.
    const std::pair<float, double> outputs[] = {
        { 0.0f, 1.0 },
        { -18.0f, 0.125892541 },
        { 12.0f, 3.98107171 },
        { -6.0f, 0.501187234 },
        { -100.0f, 0.0 },
        { -150.0f, 0.0 },
    };
    for (auto [db, gain] : outputs)
    {
        storeRaw ("output", db);
        EXPECT_NEAR (processor.snapshotParameters (0.0).outputGain, gain, 1e-6 * gain + 1e-12) << db;
    }

    // An on/off value counts as on from 0.5 upwards, so these two stand on either side of the
    // threshold.
    storeRaw ("sync", 0.5f);
    storeRaw ("pingpong", 0.49f);
    storeRaw ("bypass", 1.0f);
    storeRaw ("feedback", 95.0f);
    storeRaw ("width", 200.0f);
    storeRaw ("mix", 30.0f);
    storeRaw ("time", 123.4f);
    const auto s = processor.snapshotParameters (87.5);
    EXPECT_TRUE (s.sync);
    EXPECT_FALSE (s.pingPong);
    EXPECT_TRUE (s.bypass);
    EXPECT_FLOAT_EQ (s.feedback, 0.95f);
    EXPECT_FLOAT_EQ (s.width, 2.0f);
    EXPECT_FLOAT_EQ (s.mix, 0.3f);
    EXPECT_FLOAT_EQ (s.timeMs, 123.4f);
    EXPECT_EQ (s.bpm, 87.5);
}

TEST_F (LumarchProcessorTest, tailFollowsFeedbackAndDelay)
{
    // Before activation the tail uses the initial 450 ms.
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.45 * (1.0 - 3.0 / std::log10 (0.4)), 1e-4);

    // Echoes until the level has fallen by 60 dB, plus the first delay; at most a minute.
    const auto reference = [] (double feedbackPercent, double ms)
    {
        const auto fb = feedbackPercent / 100.0;
        // Solves fb ^ n = 0.001 for n. At 40 % that is about 7.54 repeats, and 8.54 times 0.45 s
        // gives 3.84 s. Feedback of 0.1 % or less counts as one repeat, which also keeps the
        // logarithm away from zero.
        const auto repeats = fb > 0.001 ? -3.0 / std::log10 (fb) : 1.0;
        return std::min (ms / 1000.0 * (repeats + 1.0), 60.0);
    };
    // The two 95 % cases stand on either side of the limit: 450 ms would give about 61 s and is
    // held to 60, while 400 ms gives about 54 s.
    const std::pair<float, float> cases[] = {
        { 40.0f, 450.0f },
        { 40.0f, 2000.0f },
        { 95.0f, 450.0f },
        { 95.0f, 400.0f },
        { 0.0f, 450.0f },
        { 0.05f, 450.0f },
        { 0.2f, 1000.0f },
        { 80.0f, 1.0f },
    };
    EXPECT_NEAR (reference (40.0, 450.0), 3.84, 0.005);
    EXPECT_EQ (reference (95.0, 450.0), 60.0);
    EXPECT_NEAR (reference (0.05, 450.0), 0.9, 1e-12);
    for (auto [feedback, ms] : cases)
    {
        set ("feedback", feedback);
        set ("time", ms);
        // Hosts ask for the tail as soon as they activate the plug-in, before any block.
        processor.prepareToPlay (48000.0, 512);
        EXPECT_NEAR (processor.getEffectiveDelayMs(), ms, 1e-3);
        const auto expected = reference (feedback, ms);
        EXPECT_NEAR (processor.getTailLengthSeconds(), expected, 1e-5 * expected) << feedback << " " << ms;
    }
}

TEST_F (LumarchProcessorTest, publishesHostTempoAndDelayInUse)
{
    set ("sync", 1.0f);
    // Division 2 is a quarter note, 60000 / BPM in milliseconds, so 90 BPM gives 666.67 ms.
    set ("division", 2.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_FLOAT_EQ (processor.getEffectiveDelayMs(), 500.0f); // no tempo yet: 120 BPM
    EXPECT_EQ (processor.getHostBpm(), 0.0);

    corvane::test::TestPlayHead head;
    processor.setPlayHead (&head);
    struct Case
    {
        bool present, hasTempo;
        double bpm;
        double published;
        float delayMs;
    };
    // The tempo is published as the host gave it, even when the delay cannot use it. Outside 20 to
    // 999 BPM the delay falls back to 120 BPM and not to the last good tempo: 10 BPM follows 90
    // here and still gives 500 ms. A missing play head or tempo publishes 0.
    const Case cases[] = {
        { true, true, 90.0, 90.0, 666.6667f },
        { true, true, 10.0, 10.0, 500.0f },
        { true, true, 1000.0, 1000.0, 500.0f },
        { true, false, 90.0, 0.0, 500.0f },
        { false, true, 90.0, 0.0, 500.0f },
        { true, true, 20.0, 20.0, 3000.0f },
        { true, true, 999.0, 999.0, 60.0625f },
        { true, true, 0.0, 0.0, 500.0f },
    };
    for (auto c : cases)
    {
        head.present = c.present;
        head.hasTempo = c.hasTempo;
        head.bpm = c.bpm;
        processor.reset();   // snap the delay straight to the new time
        processOneBlock();
        EXPECT_EQ (processor.getHostBpm(), c.published) << c.bpm;
        EXPECT_NEAR (processor.getEffectiveDelayMs(), c.delayMs, 1e-3) << c.bpm;
    }

    head.bpm = std::numeric_limits<double>::quiet_NaN();
    processOneBlock();
    // NaN compares unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE (std::isnan (processor.getHostBpm()));
    EXPECT_NEAR (processor.getEffectiveDelayMs(), 500.0f, 1e-3);

    // Both values survive a reset and a deactivation.
    head.bpm = 90.0;
    processor.reset();
    processOneBlock();
    processor.releaseResources();
    processor.reset();
    EXPECT_EQ (processor.getHostBpm(), 90.0);
    EXPECT_NEAR (processor.getEffectiveDelayMs(), 666.6667f, 1e-3);
    processor.setPlayHead (nullptr);
    processOneBlock();
    EXPECT_EQ (processor.getHostBpm(), 0.0);
}

TEST_F (LumarchProcessorTest, monoInputIsCopiedToTheRightBeforeTheEngine)
{
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // With no wet signal the output shows exactly what the engine received.
    set ("mix", 0.0f); // dry only: each output channel is its input channel
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (3);
    for (int n = 0; n < 256; ++n)
    {
        buffer.setSample (0, n, random.nextFloat() - 0.5f);
        // Far outside the noise, which stays within 0.5 of zero, so a right channel that was not
        // overwritten fails at once.
        buffer.setSample (1, n, 10.0f); // whatever the host left there
    }
    // Processing works in place, so the input is copied first.
    const auto left = buffer;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    for (int n = 0; n < 256; ++n)
    {
        ASSERT_EQ (buffer.getSample (0, n), left.getSample (0, n));
        ASSERT_EQ (buffer.getSample (1, n), left.getSample (0, n));
    }
}

TEST_F (LumarchProcessorTest, processBlockAllocatesNothing)
{
    set ("mode", 2.0f);
    set ("sync", 1.0f);
    set ("pingpong", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    corvane::test::TestPlayHead head;
    processor.setPlayHead (&head);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    buffer.clear();

    // Counting starts after the buffers, the play head and the preparation, so their allocations
    // are not included.
    corvane::test::ScopedAllocationCounter counter;
    for (int b = 0; b < 200; ++b)
    {
        // A new tempo in each block, and none in every fifth, keeps the synced delay time
        // changing, so the work of a time change is counted too.
        head.bpm = 60.0 + b;
        head.hasTempo = b % 5 != 0;
        buffer.setSample (0, 0, 0.5f);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (LumarchProcessor, parametersFollowTheTable)
{
    lumarch::LumarchProcessor processor;
    corvane::test::expectParametersFollowTable (processor, lumarch::params::table);
}
