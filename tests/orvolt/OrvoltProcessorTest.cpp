/*
 * Tests the processor around the engine: parameter texts and scales, the snapshot handed on in
 * engine units, the reported tail length, mono input, and the dropping of state and cost of a
 * dying tail. Most tests share a fixture that owns one processor, set parameters on it, call
 * prepareToPlay where audio is needed, and push a buffer through run(). Tests that need a
 * reference build a second processor with the same settings and compare the two.
 */
#include "OrvoltParameters.h"
#include "support/ParameterTableChecks.h"
#include "OrvoltParameterTable.h"
#include "OrvoltProcessor.h"
#include "ReverbTestSupport.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace orvolt;

namespace
{
// Members are built in this order and destroyed in reverse, so home is there before the processor
// and outlasts it.
class OrvoltProcessorTest : public ::testing::Test
{
protected:
    corvane::test::TempHome home;
    OrvoltProcessor processor;

    void set (const char* id, float value) { corvane::test::setParameter (processor.apvts, id, value); }

    // Writes straight to the atomic behind the parameter, past its range and steps. Tests use it
    // for raw values such as mode 7 or 2.5.
    void store (const char* id, float raw) { processor.apvts.getRawParameterValue (id)->store (raw); }

    // Works on a copy, so the caller's buffer can be used again, and processes that copy in place.
    // The last block takes what is left: 9600 samples make 18 blocks of 512 and one of 384. The
    // engine is neither prepared nor reset here, so a tail from one call sounds on into the next.
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, int blockSize = 512)
    {
        juce::AudioBuffer<float> out;
        out.makeCopyOf (input);
        juce::MidiBuffer midi;
        for (int start = 0; start < out.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), start,
                                           std::min (blockSize, out.getNumSamples() - start));
            processor.processBlock (view, midi);
        }
        return out;
    }
};
} // namespace

// The host's plug-in table locks the IDs, order, names, labels, default texts and the texts
// across each range through the built module; here only what the processor adds to that.
TEST_F (OrvoltProcessorTest, BypassModeNamesAndProductName)
{
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter (orvolt::params::bypass.id));
    auto* modeParameter = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("mode"));
    ASSERT_NE (modeParameter, nullptr);
    EXPECT_EQ (modeParameter->choices, juce::StringArray ({ "Room", "Hall", "Void" }));
    EXPECT_EQ (processor.getName(), "Corvane Orvolt");
}

TEST_F (OrvoltProcessorTest, ParameterTexts)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    // The number of decimals follows the size of the value: decay has two at 0.3 s and one at 12.5
    // s, and predelay drops its decimal at 200 ms. A positive output carries a plus sign.
    const Case cases[] = {
        { "mode", 0, "Room" },
        { "mode", 2, "Void" },
        { "size", 12.5f, "12 %" },
        { "decay", 0.3f, "0.30 s" },
        { "decay", 12.5f, "12.5 s" },
        { "decay", 20, "20.0 s" },
        { "predelay", 7.5f, "7.5 ms" },
        { "predelay", 123.4f, "123.4 ms" },
        { "predelay", 200, "200 ms" },
        { "output", -18, "-18.0 dB" },
        { "output", 6.5f, "+6.5 dB" },
        { "width", 200, "200 %" },
    };
    for (const auto& c : cases)
    {
        auto* p = processor.apvts.getParameter (c.id);
        // The value goes through the 0 to 1 scale and back before it becomes text, so the
        // conversion is tested along with the formatting.
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.value), 100), c.text) << c.id << " " << c.value;
    }

    auto* decay = processor.apvts.getParameter (orvolt::params::decay.id);
    auto* predelay = processor.apvts.getParameter (orvolt::params::predelay.id);
    // The middle of the control shows that the scales are skewed towards short times. Straight
    // scales from 0.3 to 20 s and from 0 to 200 ms would give 10.15 s and 100 ms here.
    EXPECT_NEAR (decay->convertFrom0to1 (0.5f), 3.0f, 1e-4f);
    EXPECT_NEAR (predelay->convertFrom0to1 (0.5f), 50.0f, 1e-4f);
    EXPECT_NEAR (decay->convertFrom0to1 (decay->getValueForText ("2.5 s")), 2.5f, 1e-4f);
    EXPECT_NEAR (predelay->convertFrom0to1 (predelay->getValueForText ("40 ms")), 40.0f, 1e-4f);
}

// Percentages become fractions, so width 150 % is 1.5, and decibels become a linear gain: 10^(-18
// / 20) = 0.12589. Decay stays in seconds and predelay in milliseconds.
TEST_F (OrvoltProcessorTest, SnapshotConvertsToEngineUnits)
{
    set ("size", 40.0f);
    set ("decay", 7.5f);
    set ("darkness", 20.0f);
    set ("predelay", 80.0f);
    set ("diffusion", 90.0f);
    set ("width", 150.0f);
    set ("mix", 45.0f);
    set ("output", -18.0f);
    set ("bypass", 1.0f);
    const auto s = processor.snapshotParameters();
    EXPECT_FLOAT_EQ (s.size, 0.4f);
    EXPECT_FLOAT_EQ (s.decay, 7.5f);
    EXPECT_FLOAT_EQ (s.darkness, 0.2f);
    EXPECT_FLOAT_EQ (s.predelay, 80.0f);
    EXPECT_FLOAT_EQ (s.diffusion, 0.9f);
    EXPECT_FLOAT_EQ (s.width, 1.5f);
    EXPECT_FLOAT_EQ (s.mix, 0.45f);
    EXPECT_NEAR (s.outputGain, 0.12589f, 1e-5f);
    EXPECT_TRUE (s.bypass);

    // Raw mode values round to the nearest index, halves to even, then clamp.
    const std::pair<float, int> modes[] = { { 2.5f, 2 }, { 0.5f, 0 }, { 1.5f, 2 }, { 1.4f, 1 }, { -3.0f, 0 }, { 7.0f, 2 } };
    for (auto [raw, index] : modes)
    {
        store ("mode", raw);
        EXPECT_EQ (processor.snapshotParameters().mode, index) << raw;
    }
    // The bottom must be exactly 0, not the 0.00001 that the plain formula gives for -100 dB.
    // Likewise 0 dB must be exactly 1.
    store ("output", -100.0f);
    EXPECT_EQ (processor.snapshotParameters().outputGain, 0.0f);
    store ("output", 0.0f);
    EXPECT_EQ (processor.snapshotParameters().outputGain, 1.0f);
    store ("bypass", 0.49f);
    EXPECT_FALSE (processor.snapshotParameters().bypass);
}

TEST_F (OrvoltProcessorTest, TailCoversPreDelayDecayAndOnset)
{
    // The expected figures follow predelay + 1.25 x decay + 0.25 s, here with the untouched
    // defaults of 25 ms and 5 s. For 20 s and 200 ms that is 0.2 + 25 + 0.25 = 25.45.
    EXPECT_NEAR (processor.getTailLengthSeconds(), 6.525, 1e-6); // 0.025 + 6.25 + the onset
    const std::tuple<float, float, double> cases[] = { { 20.0f, 200.0f, 25.45 }, { 0.3f, 0.0f, 0.625 }, { 5.0f, 25.0f, 6.525 } };
    for (auto [decay, predelay, tail] : cases)
    {
        set ("decay", decay);
        set ("predelay", predelay);
        EXPECT_NEAR (processor.getTailLengthSeconds(), tail, 1e-5) << decay << " " << predelay;
    }
}

// Measures the reported tail against real output, in 24 combinations of mode, size, predelay and
// input. The longest reported tail is 0.825 s, so even after the half-second burst it ends well
// inside the 3 s buffer and leaves sound to measure behind it.
TEST_F (OrvoltProcessorTest, ReportedTailEndsSixtyDecibelsDown)
{
    // The shortest decay is where the tank's build-up matters most against the tail.
    const double rate = 48000.0;
    for (int mode : { 0, 1, 2 })
        for (float size : { 55.0f, 100.0f })
            for (float predelay : { 0.0f, 200.0f })
                for (bool burst : { false, true })
                {
                    set ("mode", (float) mode);
                    set ("decay", 0.3f);
                    set ("size", size);
                    set ("predelay", predelay);
                    set ("mix", 100.0f);
                    processor.prepareToPlay (rate, 512);

                    const int inputLength = burst ? (int) (0.5 * rate) : 1;
                    auto input = burst ? orvolt::test::noise ((int) (3 * rate), 1.0f) : orvolt::test::impulse ((int) (3 * rate));
                    // Silences everything after the input proper: the burst keeps its first 24000
                    // samples, the impulse just one.
                    for (int c = 0; c < 2; ++c)
                        input.clear (c, inputLength, input.getNumSamples() - inputLength);
                    const auto out = run (input);
                    const auto peak = orvolt::test::peakFrom (out, 0);
                    // The tail counts from the end of the input, not from the start of the buffer,
                    // hence the added input length.
                    const auto tailEnd = inputLength + (int) (processor.getTailLengthSeconds() * rate);
                    const auto after = orvolt::test::peakFrom (out, tailEnd);
                    // A factor of 0.001 is -60 dB, measured against the loudest sample of the
                    // whole output.
                    EXPECT_LT (after, peak * 0.001f) << "mode " << mode << " size " << size << " predelay " << predelay
                                                     << " burst " << burst << ": " << 20 * std::log10 (after / peak) << " dB";
                }
}

TEST_F (OrvoltProcessorTest, MonoInputFeedsBothChannels)
{
    corvane::test::TempHome otherHome;
    OrvoltProcessor stereo;
    auto layout = processor.getBusesLayout();
    // Only the input bus becomes mono; the output keeps its two channels, which is why run() still
    // gets a two-channel buffer. The layout is changed before prepareToPlay.
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    ASSERT_EQ (processor.getTotalNumInputChannels(), 1);
    processor.prepareToPlay (48000.0, 512);
    stereo.prepareToPlay (48000.0, 512);

    auto input = orvolt::test::noise (9600, 0.5f);
    auto monoIn = input;
    monoIn.applyGain (1, 0, 9600, 0.0f);
    monoIn.setSample (1, 3, 0.9f); // whatever the second channel held is replaced
    // Must come after monoIn has been copied. The reference gets its first channel on both sides,
    // which is what the mono processor should make of its single input.
    input.copyFrom (1, 0, input, 0, 0, 9600);

    const auto a = run (monoIn);
    juce::AudioBuffer<float> b;
    b.makeCopyOf (input);
    juce::MidiBuffer midi;
    // The same loop as in run(), written out because run() is tied to the fixture's processor.
    for (int start = 0; start < 9600; start += 512)
    {
        juce::AudioBuffer<float> view (b.getArrayOfWritePointers(), 2, start, std::min (512, 9600 - start));
        stereo.processBlock (view, midi);
    }
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 9600; ++n)
            ASSERT_EQ (a.getSample (c, n), b.getSample (c, n)) << c << " " << n;
    // Equal inputs must still give different channels; otherwise the comparison above would also
    // pass with a reverb that had collapsed to mono.
    EXPECT_NE (a.getSample (0, 9000), a.getSample (1, 9000));
}

TEST_F (OrvoltProcessorTest, ResetAndReleaseDropTheTail)
{
    processor.prepareToPlay (44100.0, 256);
    run (orvolt::test::noise (22050, 0.8f));
    processor.reset();
    juce::AudioBuffer<float> silent (2, 22050);
    silent.clear();
    // Exactly 0 is asked for, so even a trace of the old tail fails.
    EXPECT_EQ (orvolt::test::peakFrom (run (silent), 0), 0.0f);

    run (orvolt::test::noise (22050, 0.8f));
    processor.releaseResources();
    // No prepareToPlay comes in between, so releaseResources alone has to clear the second tail.
    EXPECT_EQ (orvolt::test::peakFrom (run (silent), 0), 0.0f);
}

TEST_F (OrvoltProcessorTest, QuietTailCostsNoMoreThanNoise)
{
    // Denormals in a dying tail would slow the silent blocks down many times over; compare
    // the median block time of a tail dying out with that of a processor fed noise, side by
    // side so that the machine's load affects both alike.
    corvane::test::TempHome otherHome;
    OrvoltProcessor busy;
    // Both processors get the same 0.5 s decay, so the signal is the only difference between them.
    // The value is set by hand because set() reaches only the fixture's processor.
    for (auto* p : { &processor, &busy })
    {
        auto* decay = p->apvts.getParameter (orvolt::params::decay.id);
        decay->setValueNotifyingHost (decay->convertTo0to1 (0.5f));
        p->prepareToPlay (48000.0, 512);
    }

    const auto noise = orvolt::test::noise (512 * 64, 1.0f);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    std::vector<double> quietTimes, noiseTimes;
    for (int i = 0; i < 48000 * 16 / 512; ++i)
    {
        const auto offset = (i % 64) * 512;
        // The block is refilled on each call because processBlock overwrites it, and this happens
        // before the clock starts, so that copying or clearing is not timed.
        auto timeOne = [&] (OrvoltProcessor& p, bool silent)
        {
            for (int c = 0; c < 2; ++c)
                if (silent)
                    block.clear (c, 0, 512);
                else
                    block.copyFrom (c, 0, noise, c, offset, 512);
            const auto t0 = std::chrono::steady_clock::now();
            p.processBlock (block, midi);
            return std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - t0).count();
        };
        // Of the 1500 blocks, the first 48000 / 512 = 93 carry noise, about one second; after that
        // the first processor gets silence.
        const auto burst = i < 48000 / 512;
        const auto q = timeOne (processor, ! burst);
        const auto n = timeOne (busy, false);
        if (i > 48000 * 4 / 512) // from three seconds after the burst, deep into the decay
        {
            quietTimes.push_back (q);
            noiseTimes.push_back (n);
        }
    }
    // Takes its vector by value because nth_element reorders it. A median ignores the odd block
    // that the system interrupted, which would distort a mean.
    auto median = [] (std::vector<double> v)
    {
        std::nth_element (v.begin(), v.begin() + (long) v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    // The times are in microseconds. A noise median of 40 allows 1.5 x 40 + 5 = 65 for the tail;
    // the fixed 5 keeps timer jitter from deciding when blocks are very quick.
    EXPECT_LT (median (quietTimes), 1.5 * median (noiseTimes) + 5.0);
}

TEST (OrvoltProcessor, parametersFollowTheTable)
{
    orvolt::OrvoltProcessor processor;
    // The expectation is the parameter table itself, so nothing is listed again here.
    corvane::test::expectParametersFollowTable (processor, orvolt::params::table);
}
