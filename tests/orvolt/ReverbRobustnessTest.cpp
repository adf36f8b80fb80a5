/*
 * Pushes full-scale noise through the engine at many rates, extreme settings and with constant
 * parameter changes, and checks that the output stays finite and under a fixed peak. Two tests
 * also measure the level with rms, to show that a long reverb stops growing and that endless mode
 * changes do not mute it. The parameter sweep draws from a seeded generator, so its sequence
 * repeats from run to run.
 */
#include "ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvolt;
using namespace orvolt::test;

namespace
{
// Root mean square over all channels together. The range has to lie within the buffer, and count
// must not be 0 because the sum is divided by it.
double rms (const juce::AudioBuffer<float>& b, int from, int count)
{
    double sum = 0;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int n = from; n < from + count; ++n)
            sum += (double) b.getSample (c, n) * b.getSample (c, n);
    return std::sqrt (sum / (count * b.getNumChannels()));
}
} // namespace

TEST (ReverbRobustness, EverySampleRateStaysFiniteAndBounded)
{
    for (double rate : { 22050.0, 44100.0, 88200.0, 192000.0 })
        for (int mode : { 0, 1, 2 })
        {
            ParameterSnapshot s;
            s.mode = mode;
            s.mix = 1.0f;
            s.width = 2.0f;
            ReverbEngine engine;
            prepareEngine (engine, s, rate);
            const auto out = render (engine, s, noise ((int) rate * 2, 1.0f));
            EXPECT_TRUE (allFinite (out)) << rate << " " << mode;
            EXPECT_LT (peakFrom (out, 0), 8.0f) << rate << " " << mode;
        }
}

TEST (ReverbRobustness, LargestSettingsWithFullScaleNoiseForThirtySeconds)
{
    for (int mode : { 0, 1, 2 })
    {
        ParameterSnapshot s;
        s.mode = mode;
        s.size = 1.0f;
        s.decay = 30.0f;
        s.diffusion = 1.0f;
        s.darkness = 0.0f;
        s.predelay = 200.0f;
        s.width = 2.0f;
        s.mix = 1.0f;
        ReverbEngine engine;
        const double rate = 48000.0;
        prepareEngine (engine, s, rate);
        const auto out = render (engine, s, noise ((int) rate * 30, 1.0f, 21 + mode));
        ASSERT_TRUE (allFinite (out));
        EXPECT_LT (peakFrom (out, 0), 16.0f) << mode;
        // Built up, not growing: the last seconds are no louder than the tenth.
        const auto tenth = rms (out, (int) rate * 9, (int) rate);
        const auto last = rms (out, (int) rate * 29, (int) rate);
        // With a 30 s decay the energy built up after 9 s is 1 - 10^-1.8 = 0.98 of its final
        // value, so a stable tail hardly rises any more; 1.41 allows about 3 dB.
        EXPECT_LT (last, tenth * 1.41) << mode;
    }
}

TEST (ReverbRobustness, VoicingChangedEveryBlock)
{
    ParameterSnapshot s;
    s.mix = 1.0f;
    s.decay = 8.0f;
    ReverbEngine engine;
    prepareEngine (engine, s, 48000.0);
    const auto input = noise (48000 * 10, 1.0f);
    juce::AudioBuffer<float> out;
    out.makeCopyOf (input);
    const int blockSize = 64;
    for (int start = 0, block = 0; start < out.getNumSamples(); start += blockSize, ++block)
    {
        // The view writes straight into out. 480000 samples make exactly 7500 blocks of 64, so no
        // view reaches past the end.
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, blockSize);
        s.mode = block % 3;
        engine.setParameters (s);
        engine.process (view);
        int running = 0;
        for (int t = 0; t < 2; ++t)
            running += engine.getTank (t).state != TankState::idle ? 1 : 0;
        // A forced fade of 1440 samples spans more than 22 of these blocks, so mode requests keep
        // arriving while both tanks are busy. One tank has to run throughout.
        ASSERT_GE (running, 1);
    }
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (peakFrom (out, 0), 8.0f);
    EXPECT_GT (rms (out, 48000 * 9, 48000), 0.01);
}

TEST (ReverbRobustness, ParameterSweepsEveryBlockStayFinite)
{
    ReverbEngine engine;
    ParameterSnapshot s;
    prepareEngine (engine, s, 44100.0);
    juce::Random random (77);
    auto input = noise (256, 1.0f);
    for (int block = 0; block < 3000; ++block)
    {
        s.mode = random.nextInt (3);
        s.size = random.nextFloat();
        // Reaches up to 30.1 s, slightly past the engine's own limit of 30 s.
        s.decay = 0.1f + random.nextFloat() * 30.0f;
        s.darkness = random.nextFloat();
        s.predelay = random.nextFloat() * 200.0f;
        s.diffusion = random.nextFloat();
        s.width = random.nextFloat() * 2.0f;
        s.mix = random.nextFloat();
        s.outputGain = random.nextFloat() * 4.0f;
        s.bypass = random.nextInt (10) == 0;
        auto b = input;
        engine.setParameters (s);
        engine.process (b);
        ASSERT_TRUE (allFinite (b)) << block;
        ASSERT_LT (peakFrom (b, 0), 40.0f) << block;
    }
}
