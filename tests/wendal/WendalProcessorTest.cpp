/*
 * Tests the processor without an editor: how parameter values become the engine's units, which bus
 * layouts it accepts, and what processBlock makes of known signals. The tests build their own
 * processors, so no parameter or delay state passes from one to the next. Those that process audio
 * call prepareToPlay first, and the mono test sets its bus layout before that.
 */
#include "WendalProcessor.h"
#include "support/ParameterTableChecks.h"
#include "support/SetParameter.h"
#include "WendalParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// Takes the value in the parameter's own unit, such as 25 for 25 %, whereas setValueNotifyingHost
// takes the normalised 0 to 1.
void setReal (wendal::WendalProcessor& p, const char* id, float value)
{
    corvane::test::setParameter (p.apvts, id, value);
}

juce::AudioProcessor::BusesLayout layout (juce::AudioChannelSet in, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.outputBuses.add (out);
    return l;
}
} // namespace

TEST (WendalProcessor, snapshotConvertsUnits)
{
    wendal::WendalProcessor p;
    // Expected gains follow 10^(dB / 20): -24 dB gives 10^-1.2, about 0.063, and 12 dB gives
    // 10^0.6, about 3.98.
    const struct
    {
        float db, gain;
    } gains[] = { { -24.0f, std::pow (10.0f, -1.2f) }, { 12.0f, std::pow (10.0f, 0.6f) }, { 0.0f, 1.0f } };
    for (const auto& g : gains)
    {
        setReal (p, wendal::params::output.id, g.db);
        EXPECT_NEAR (p.snapshotParameters().gain, g.gain, 1e-5f) << g.db;
    }
    setReal (p, wendal::params::depth.id, 100.0f);
    setReal (p, wendal::params::mix.id, 25.0f);
    setReal (p, wendal::params::rate.id, 8.0f);
    p.apvts.getParameter (wendal::params::bypass.id)->setValueNotifyingHost (1.0f);
    const auto s = p.snapshotParameters();
    EXPECT_FLOAT_EQ (s.depth, 1.0f);
    EXPECT_FLOAT_EQ (s.mix, 0.25f);
    EXPECT_FLOAT_EQ (s.rateHz, 8.0f);
    EXPECT_TRUE (s.bypass);
}

TEST (WendalProcessor, parameterRangesAndDefaults)
{
    wendal::WendalProcessor p;
    auto* rate = dynamic_cast<juce::AudioParameterFloat*> (p.apvts.getParameter (wendal::params::rate.id));
    ASSERT_NE (rate, nullptr);
    // This skew puts 1 Hz at the middle of the 0.05 to 8 Hz range: 0.95 / 7.95 is about 0.1195,
    // and raised to the power 0.3263 it gives 0.5.
    EXPECT_NEAR (rate->range.skew, std::log (0.5f) / std::log ((1.0f - 0.05f) / (8.0f - 0.05f)), 1e-6f);
    // The literal pins the result separately from the formula above.
    EXPECT_NEAR (rate->range.skew, 0.326269f, 1e-5f);
    EXPECT_FLOAT_EQ (rate->get(), 0.5f);
    EXPECT_EQ (p.getParameters().size(), 5);
    EXPECT_EQ (p.getBypassParameter(), p.apvts.getParameter (wendal::params::bypass.id));
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 0.012);
    EXPECT_EQ (p.getName(), "Corvane Wendal");
}

TEST (WendalProcessor, layoutsIncludingADisabledInput)
{
    wendal::WendalProcessor p;
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::disabled(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
}

TEST (WendalProcessor, monoInputGivesAStereoResult)
{
    wendal::WendalProcessor p;
    ASSERT_TRUE (p.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    setReal (p, wendal::params::depth.id, 100.0f);
    setReal (p, wendal::params::mix.id, 100.0f);
    p.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 4800);
    juce::MidiBuffer midi;
    // Channel 1 is filled with 123, far outside the sine's range, so that input wrongly read from
    // it would show up in the output. The single block of 4800 samples is also larger than the
    // prepared 512.
    for (int n = 0; n < 4800; ++n)
        buffer.setSample (0, n, std::sin ((float) n * 0.05f)), buffer.setSample (1, n, 123.0f);
    p.processBlock (buffer, midi);
    double difference = 0.0;
    // Starts past the reported tail: 0.012 s at 48 kHz is 576 samples, so by sample 1000 the start
    // of the signal has left the delay.
    for (int n = 1000; n < 4800; ++n)
    {
        ASSERT_LT (std::abs (buffer.getSample (1, n)), 1.01f) << "channel 1 starts as a copy of channel 0";
        difference += std::abs (buffer.getSample (0, n) - buffer.getSample (1, n));
    }
    // Over the 3800 samples summed, 10 means an average difference of about 0.0026 per sample; two
    // identical channels would give 0.
    EXPECT_GT (difference, 10.0) << "the channels read the LFO a quarter cycle apart";
}

TEST (WendalProcessor, blocksLargerThanPreparedAreProcessed)
{
    // A 2 kHz tone, which the swept delay changes, in a block twice the prepared size: every
    // sample, also past the prepared 256, comes out as from a processor prepared for 512.
    auto tone = [] (int n)
    { return 0.5f * (float) std::sin (2.0 * 3.14159265358979323846 * 2000.0 * n / 44100.0); };
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffers[2];
    // Pass 0 prepares for 256 samples and pass 1 for 512. Each pass has its own processor, so both
    // start from the same state and differ in the prepared size alone.
    for (int i = 0; i < 2; ++i)
    {
        wendal::WendalProcessor p;
        p.prepareToPlay (44100.0, i == 0 ? 256 : 512);
        buffers[i].setSize (2, 512);
        // Channel 1 gets the tone negated, so a mix-up of the two channels would not go unnoticed.
        for (int n = 0; n < 512; ++n)
            buffers[i].setSample (0, n, tone (n)), buffers[i].setSample (1, n, -tone (n));
        p.processBlock (buffers[i], midi);
    }
    const auto& buffer = buffers[0];
    for (int n = 0; n < 512; ++n)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, n)) && std::isfinite (buffer.getSample (1, n)));

    // Equality between the two runs would also hold if both left the samples untouched, so the
    // largest departure from the input is tracked as well.
    float changed = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int n = 256; n < 512; ++n)
        {
            // Exact equality on purpose: the prepared size must not alter the arithmetic, not even
            // by rounding.
            ASSERT_EQ (buffer.getSample (c, n), buffers[1].getSample (c, n)) << "channel " << c << " sample " << n;
            changed = std::max (changed, std::abs (buffer.getSample (c, n) - (c == 0 ? tone (n) : -tone (n))));
        }
    EXPECT_GT (changed, 0.05f) << "the samples past the prepared size went through the chorus";
}

TEST (WendalProcessor, parametersFollowTheTable)
{
    wendal::WendalProcessor processor;
    corvane::test::expectParametersFollowTable (processor, wendal::params::table);
}
