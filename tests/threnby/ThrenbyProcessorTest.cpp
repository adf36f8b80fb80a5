/*
 * Feeds the Threnby processor raw parameter values, typed texts, a fake play head and audio
 * blocks, then compares the results: the engine snapshot, the transport, the published tempo,
 * phase and rate, and the samples. Raw values go in through the parameter tree, past any snapping,
 * and come out of snapshotParameters in engine units. Host time goes in through the play head and
 * comes out of readTransport, or by way of processBlock as the published tempo and the engine's
 * phase and rate. The tests that process audio call prepareToPlay first, and those that set a play
 * head take it away again before it goes out of scope.
 */
#include "ThrenbyParameters.h"
#include "support/ParameterTableChecks.h"
#include "ThrenbyParameterTable.h"
#include "ThrenbyProcessor.h"
#include "support/AllocationCounter.h"
#include "support/TempHome.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace threnby;
using corvane::test::TestPlayHead;

namespace
{
struct ProcessorFixture : ::testing::Test
{
    // Declared before the processor, so it is built first and destroyed last, and the processor's
    // whole life falls inside the temporary home.
    corvane::test::TempHome home;
    ThrenbyProcessor processor;

    // Writes straight to the atomic behind the parameter, in the parameter's own units (per cent,
    // dB, Hz or choice index). Nothing is snapped or limited on the way, which is how a test can
    // put 3.5 or -1 where an index belongs. The id must exist, because the returned pointer is
    // dereferenced at once.
    void setRaw (const char* id, float value) { processor.apvts.getRawParameterValue (id)->store (value); }
};
} // namespace

TEST_F (ProcessorFixture, snapshotConvertsRawValuesToEngineUnits)
{
    const auto defaults = processor.snapshotParameters();
    EXPECT_EQ (defaults.mode, 0);
    EXPECT_EQ (defaults.rateHz, 1.0f);
    EXPECT_FALSE (defaults.sync);
    EXPECT_EQ (defaults.division, 2);
    EXPECT_EQ (defaults.depth, 50.0f * 0.01f);
    EXPECT_EQ (defaults.width, 1.0f);
    EXPECT_EQ (defaults.mix, 1.0f);
    EXPECT_EQ (defaults.outputGain, 1.0f);
    EXPECT_FALSE (defaults.bypass);

    // Choices round to nearest, halves to even, then clamp; switches compare with 0.5 because
    // raw values reach the processor unsnapped.
    const struct
    {
        float raw;
        int mode;
    } modes[] = { { 3.5f, 3 }, { 2.5f, 2 }, { 1.5f, 2 }, { 0.49f, 0 }, { -1.0f, 0 }, { 7.0f, 3 } };
    // 3.5 rounds to 4 and is clamped to 3. 2.5 and 1.5 both give 2, which tells halves-to-even
    // from plain rounding up. -1 and 7 test the two ends of the clamp.
    for (const auto& c : modes)
    {
        setRaw (threnby::params::mode.id, c.raw);
        EXPECT_EQ (processor.snapshotParameters().mode, c.mode) << c.raw;
    }
    const struct
    {
        float raw;
        int division;
    } divisions[] = { { 11.5f, 11 }, { 10.5f, 10 }, { 12.0f, 11 }, { 6.4f, 6 } };
    // 10.5 falls to the even 10, while 11.5 rises to 12 and is then clamped to 11, the highest
    // division index.
    for (const auto& c : divisions)
    {
        setRaw (threnby::params::division.id, c.raw);
        EXPECT_EQ (processor.snapshotParameters().division, c.division) << c.raw;
    }
    // 0.49 and 0.5 lie on either side of the threshold, so a value of exactly 0.5 counts as on.
    for (const auto& [raw, on] : { std::pair { 0.49f, false }, std::pair { 0.5f, true }, std::pair { 0.9f, true } })
    {
        setRaw (threnby::params::sync.id, raw);
        setRaw (threnby::params::bypass.id, raw);
        EXPECT_EQ (processor.snapshotParameters().sync, on) << raw;
        EXPECT_EQ (processor.snapshotParameters().bypass, on) << raw;
    }

    setRaw (threnby::params::depth.id, 75.0f);
    setRaw (threnby::params::shape.id, 20.0f);
    setRaw (threnby::params::swing.id, 60.0f);
    setRaw (threnby::params::phase.id, 135.0f);
    setRaw (threnby::params::width.id, 170.0f);
    setRaw (threnby::params::mix.id, 40.0f);
    setRaw (threnby::params::rate.id, 6.5f);
    const auto s = processor.snapshotParameters();
    // EXPECT_EQ on floats wants identical values, so the expectations repeat the multiplication by
    // 0.01f instead of using decimal literals, which might round differently.
    EXPECT_EQ (s.depth, 75.0f * 0.01f);
    EXPECT_EQ (s.shape, 20.0f * 0.01f);
    EXPECT_EQ (s.swing, 60.0f * 0.01f);
    EXPECT_EQ (s.phaseDeg, 135.0f);
    EXPECT_EQ (s.width, 170.0f * 0.01f);
    EXPECT_EQ (s.mix, 40.0f * 0.01f);
    EXPECT_EQ (s.rateHz, 6.5f);

    const struct
    {
        float db;
        double gain;
    } outputs[] = { { -18.0f, 0.12589 }, { 12.0f, 3.98107 }, { -6.0f, 0.50119 }, { -100.0f, 0.0 }, { -120.0f, 0.0 } };
    // The gain is 10^(dB / 20), so -6 dB gives 10^-0.3 = 0.50119. At -100 dB the formula gives
    // 0.00001, which is the size of the tolerance, so the last two rows pin silence to that
    // precision.
    for (const auto& c : outputs)
    {
        setRaw (threnby::params::output.id, c.db);
        EXPECT_NEAR (processor.snapshotParameters().outputGain, c.gain, 1e-5) << c.db;
    }
}

TEST (ThrenbyParameters, textsAndTypedValues)
{
    const struct
    {
        float value;
        const char* text;
    } rates[] = {
        { 1.0f, "1.00 Hz" },
        { 0.05f, "0.05 Hz" },
        { 12.5f, "12.5 Hz" },
        { 9.999f, "10.00 Hz" },
        { 10.0f, "10.0 Hz" },
        { 20.0f, "20.0 Hz" },
    };
    // The number of decimals depends on the value before rounding: 9.999 is below 10, keeps two
    // decimals and prints as 10.00, while 10 itself takes one and prints as 10.0.
    for (const auto& c : rates)
        EXPECT_EQ (rateToText (c.value), juce::String (c.text)) << c.value;

    // Built from its code point, which keeps non-ASCII bytes out of the literals; juce::String's
    // const char* constructor is not meant to take them.
    const auto degree = juce::String::charToString (0x00B0);
    EXPECT_EQ (phaseToText (90.0f), "90" + degree);
    // Halves go to the even degree: 90.5 falls to 90 and 91.5 rises to 92.
    EXPECT_EQ (phaseToText (90.5f), "90" + degree);
    EXPECT_EQ (phaseToText (91.5f), "92" + degree);
    EXPECT_EQ (phaseToText (0.0f), "0" + degree);

    corvane::test::TempHome home;
    ThrenbyProcessor processor;
    auto* rate = dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (threnby::params::rate.id));
    // AudioParameterFloat overrides the text and default-value calls as private, so they are made
    // through the base class. Converting a null pointer gives null again, so the assertion on rate
    // below covers this pointer as well.
    juce::AudioProcessorParameter* rateParameter = rate;
    juce::AudioProcessorParameter* phaseParameter = processor.apvts.getParameter (threnby::params::phase.id);
    auto* phase = dynamic_cast<juce::AudioParameterFloat*> (processor.apvts.getParameter (threnby::params::phase.id));
    ASSERT_NE (rate, nullptr);
    ASSERT_NE (phase, nullptr);
    // JUCE maps a proportion p to start + (end - start) * p^(1 / skew). To put 1.5 Hz at p = 0.5
    // in a range from 0.05 to 20 Hz, the skew must be ln 0.5 / ln (1.45 / 19.95), about 0.2644.
    EXPECT_NEAR (rate->getNormalisableRange().skew, std::log (0.5) / std::log (1.45 / 19.95), 1e-5);
    EXPECT_NEAR (rate->getNormalisableRange().skew, 0.2644, 1e-4);
    EXPECT_NEAR (rate->convertFrom0to1 (0.5f), 1.5f, 1e-3);
    EXPECT_NEAR (rate->convertFrom0to1 (rateParameter->getValueForText ("1.5 Hz")), 1.5f, 1e-4);
    EXPECT_NEAR (phase->convertFrom0to1 (phaseParameter->getValueForText ("45" + degree)), 45.0f, 1e-4);
    EXPECT_EQ (rateParameter->getText (rateParameter->getDefaultValue(), 64), "1.00 Hz");

    // The choices carry the mode and division names.
    auto* mode = processor.apvts.getParameter (threnby::params::mode.id);
    auto* division = processor.apvts.getParameter (threnby::params::division.id);
    // getText takes a normalised value, not an index, so 1.0 means the last choice.
    EXPECT_EQ (mode->getText (1.0f, 64), "Stutter");
    EXPECT_EQ (mode->getText (mode->getDefaultValue(), 64), "Breath");
    EXPECT_EQ (division->getText (division->getDefaultValue(), 64), "1/4");
    auto* modeChoice = dynamic_cast<juce::AudioParameterChoice*> (mode);
    ASSERT_NE (modeChoice, nullptr);
    EXPECT_EQ (modeChoice->choices, juce::StringArray ({ "Breath", "Tide", "Heart", "Stutter" }));
}

// Moves from no play head, through one that reports nothing and one with a tempo alone, to one
// with tempo and position. A bpm of 0 stands for "no tempo", both in the transport and in
// getHostBpm.
TEST_F (ProcessorFixture, transportComesFromThePlayHead)
{
    // No play head at all.
    auto t = processor.readTransport();
    EXPECT_EQ (t.bpm, 0.0);
    EXPECT_FALSE (t.hasPpq);
    EXPECT_FALSE (t.isPlaying);

    TestPlayHead head;
    processor.setPlayHead (&head);

    // With the pointer set but nothing present, the result must be the same as with no play head
    // at all.
    head.present = false;
    t = processor.readTransport();
    EXPECT_EQ (t.bpm, 0.0);
    EXPECT_FALSE (t.hasPpq);
    EXPECT_FALSE (t.isPlaying);

    // A tempo without a position: the tempo is kept.
    head.present = true;
    head.position = TestPlayHead::Position::none;
    head.bpm = 97.0;
    head.playing = true;
    t = processor.readTransport();
    EXPECT_EQ (t.bpm, 97.0);
    EXPECT_FALSE (t.hasPpq);
    EXPECT_EQ (t.ppqPosition, 0.0);
    EXPECT_TRUE (t.isPlaying);

    head.position = TestPlayHead::Position::fixed;
    head.ppqPosition = 12.5;
    t = processor.readTransport();
    EXPECT_TRUE (t.hasPpq);
    EXPECT_EQ (t.ppqPosition, 12.5);

    // The block's tempo is published, whether or not the engine can use it.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    head.bpm = 5000.0;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getHostBpm(), 5000.0);

    // The next block puts the published tempo back to 0; the 5000 of the block before is not held.
    head.present = false;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getHostBpm(), 0.0);
    // The play head is a local of this test and dies before the fixture's processor, which would
    // otherwise keep a dangling pointer.
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, syncedBlocksFollowTheTransportAndPublishPhaseAndRate)
{
    setRaw (threnby::params::sync.id, 1.0f);
    setRaw (threnby::params::division.id, 3.0f); // 1/8
    TestPlayHead head;
    head.bpm = 120.0;
    head.playing = true;
    head.position = TestPlayHead::Position::fixed;
    head.ppqPosition = 3.25;
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 480);

    juce::AudioBuffer<float> buffer (2, 480);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // 3.25 quarter notes are 6.5 eighths: phase 0.5, then 480 samples at 4 Hz.
    EXPECT_NEAR (processor.getEngine().getPublishedPhase(), 0.5 + 480 * 4.0 / 48000.0, 1e-9);
    EXPECT_DOUBLE_EQ (processor.getEngine().getPublishedRate(), 4.0);
    EXPECT_EQ (processor.getHostBpm(), 120.0);

    // A tempo the rule rejects: 120 BPM and no lock.
    head.bpm = 15.0;
    // Following this position would pull the phase back to 0. Without a lock it runs on from 0.54
    // by another 0.04 to 0.58.
    head.ppqPosition = 0.0;
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (processor.getEngine().getPublishedPhase(), 0.5 + 960 * 4.0 / 48000.0, 1e-9);
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, processBlockNeverAllocates)
{
    TestPlayHead head;
    head.bpm = 128.0;
    head.playing = true;
    head.position = TestPlayHead::Position::fixed;
    processor.setPlayHead (&head);
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;

    // Created after the play head, the buffers and prepareToPlay, so their allocations stay out of
    // the count. Everything in the loop is inside it, setRaw included.
    corvane::test::ScopedAllocationCounter counter;
    // The position moves by 0.37 quarter notes per block, while 256 samples at 128 BPM last only
    // about 0.012, so successive positions look like jumps. Each fifth block has no transport,
    // which mixes losing and regaining it into the run.
    for (int i = 0; i < 100; ++i)
    {
        setRaw (threnby::params::mode.id, (float) (i % 4));
        setRaw (threnby::params::sync.id, (float) (i % 2));
        head.ppqPosition = i * 0.37;
        head.present = i % 5 != 0;
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.count(), 0u);
    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, monoInputIsProcessedOnBothChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (48000.0, 512);

    // JUCE passes one buffer with room for the larger of the input and output channel counts, so
    // with mono input the second channel arrives with undefined content.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (2);
    for (int n = 0; n < 512; ++n)
    {
        buffer.setSample (0, n, random.nextFloat() - 0.5f);
        buffer.setSample (1, n, 10.0f); // whatever the host left there
    }
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    for (int n = 0; n < 512; ++n)
        ASSERT_EQ (buffer.getSample (0, n), buffer.getSample (1, n)) << n;
    // Equality alone would also accept two silent channels, hence the lower bound. The input stays
    // within 0.5 either way, so a peak of 1 or more would mean that the stale 10.0 had leaked
    // through.
    EXPECT_GT (buffer.getMagnitude (1, 0, 512), 0.0f);
    EXPECT_LT (buffer.getMagnitude (1, 0, 512), 1.0f);
}

TEST_F (ProcessorFixture, reportsNoTailAndItsName)
{
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getName(), "Corvane Threnby");
    // Compares pointers: the host's bypass must be the very parameter that snapshotParameters
    // reads, not a second one beside it.
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter (threnby::params::bypass.id));
}

TEST (ThrenbyProcessor, parametersFollowTheTable)
{
    threnby::ThrenbyProcessor processor;
    corvane::test::expectParametersFollowTable (processor, threnby::params::table);
}
