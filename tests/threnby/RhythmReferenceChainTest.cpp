// The engine against a plain scalar computation of its chain over seconds of noise in every mode.
// The modulator curves come from RhythmShapes' scalar functions (their own tests check them
// against the curves' definitions); the reading ahead, the gain smoothing, the pan law, the
// makeup, the width stage and the mix are written out here sample by sample.
#include "RhythmEngine.h"
#include "RhythmShapes.h"
#include "dsp/StereoLaws.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace threnby;

namespace
{
class PlainRhythm
{
public:
    PlainRhythm (const ParameterSnapshot& s, double sr) : PlainRhythm (s, s, sr) {}

    /** Starts from the block-rate values (depth, shape, swing, phase offset) of `from`, as an
        engine reset with them, and ramps them to those of `s` over 50 ms, read at each chunk's end. */
    PlainRhythm (const ParameterSnapshot& from, const ParameterSnapshot& s, double sr)
        : set (s), start (from), rate (sr), rampLength ((int) std::floor (0.05 * sr))
    {
        smoothing = (float) (1.0 - std::exp (-1.0 / (0.0005 * sr)));
        sideCoefficient = (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * 150.0 / sr));
        const auto g = modeGains (s.mode, 0.0, from.depth, from.shape, from.swing, from.phaseDeg, 0.0f);
        gains[0] = g.gainL;
        gains[1] = g.gainR;
        makeup.reset ((int) std::floor (0.1 * sr));
        makeup.setCurrentAndTargetValue (makeupGain (s.mode, from.depth, from.shape, from.swing, from.phaseDeg, 0.0f));
    }

    void process (float* left, float* right, int numSamples)
    {
        const auto increment = (double) set.rateHz / rate;
        const auto minEdge = (float) (set.rateHz * 0.0015);
        const auto ahead = increment * 0.0005 * rate;
        for (int first = 0; first < numSamples; first += 32)
        {
            const auto n = std::min (32, numSamples - first);
            done += n;
            const auto along = (float) std::min (done, rampLength) / (float) rampLength;
            auto ramped = [along] (float a, float b)
            { return a + (b - a) * along; };
            const auto depth = ramped (start.depth, set.depth), shape = ramped (start.shape, set.shape),
                       swing = ramped (start.swing, set.swing), phaseDeg = ramped (start.phaseDeg, set.phaseDeg);
            makeup.setTargetValue (makeupGain (set.mode, depth, shape, swing, phaseDeg, minEdge));
            for (int i = first; i < first + n; ++i)
            {
                const auto L = left[i], R = right[i];
                const auto g = modeGains (set.mode, phase + ahead, depth, shape, swing, phaseDeg, minEdge);
                gains[0] += (g.gainL - gains[0]) * smoothing;
                gains[1] += (g.gainR - gains[1]) * smoothing;
                float wetL = gains[0] * L, wetR = gains[1] * R;
                if (g.isPan)
                {
                    // Tide pans the mid; the side keeps most of its level.
                    const auto k = 1.0f - std::abs (g.pan) / 2;
                    wetL = gains[0] * (L + R) / 2 + k * (L - R) / 2;
                    wetR = gains[1] * (L + R) / 2 - k * (L - R) / 2;
                }
                const auto m = makeup.getNextValue();
                wetL *= m;
                wetR *= m;

                const auto mid = (wetL + wetR) / 2, side = (wetL - wetR) / 2;
                sideLow += (side - sideLow) * sideCoefficient;
                if (set.width != 1.0f)
                {
                    const auto e = orl::dsp::effectiveWidth (set.width);
                    const auto wide = std::min (e, 1.0f) * sideLow + e * (side - sideLow);
                    const auto norm = e <= 1.0f ? 1.0f : (float) std::pow ((e * e + 1.0) / 2, -0.25);
                    wetL = (mid + wide) * norm;
                    wetR = (mid - wide) * norm;
                }
                left[i] = ((1 - set.mix) * L + set.mix * wetL) * set.outputGain;
                right[i] = ((1 - set.mix) * R + set.mix * wetR) * set.outputGain;

                phase += increment;
                if (phase >= 2.0)
                    phase -= 2.0;
            }
        }
    }

private:
    ParameterSnapshot set, start;
    double rate, phase = 0.0;
    int rampLength, done = 0;
    float smoothing = 0, sideCoefficient = 0, sideLow = 0, gains[2] {};
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> makeup;
};

/** Runs the engine over the audio in place, in blocks with the settings handed in every block,
    and the plain chain over a copy; the largest difference between the two. */
double worstAgainstPlain (RhythmEngine& engine, PlainRhythm& plain, const ParameterSnapshot& s,
                          juce::AudioBuffer<float>& ours, int blockSize)
{
    const auto length = ours.getNumSamples();
    juce::AudioBuffer<float> theirs;
    theirs.makeCopyOf (ours);
    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (ours.getArrayOfWritePointers(), 2, start, blockSize);
        engine.setParameters (s);
        engine.process (block, TransportInfo {});
    }
    plain.process (theirs.getWritePointer (0), theirs.getWritePointer (1), length);

    double worst = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < length; ++n)
            worst = std::max (worst, (double) std::abs (ours.getSample (ch, n) - theirs.getSample (ch, n)));
    return worst;
}
} // namespace

TEST (RhythmEngine, followsThePlainChainOverSecondsOfNoiseInEveryMode)
{
    struct Case
    {
        int mode;
        float rateHz, depth, shape, swing, phaseDeg, width, mix;
    };
    const Case cases[] = {
        { 0, 2.0f, 0.8f, 0.3f, 0.2f, 45.0f, 1.4f, 1.0f },
        { 0, 0.7f, 0.5f, 0.8f, 0.0f, 0.0f, 1.0f, 0.6f },
        { 1, 1.5f, 1.0f, 0.5f, 0.5f, 90.0f, 0.6f, 1.0f },
        { 2, 1.2f, 0.9f, 0.2f, 0.4f, 30.0f, 1.8f, 0.8f },
        { 3, 6.0f, 1.0f, 0.6f, 0.7f, 180.0f, 1.0f, 1.0f },
        { 3, 13.0f, 0.7f, 0.0f, 0.3f, 10.0f, 1.2f, 0.9f },
    };
    constexpr double rate = 48000.0;
    constexpr int length = 3 * 48000, blockSize = 480;

    for (const auto& c : cases)
    {
        ParameterSnapshot s;
        s.mode = c.mode;
        s.rateHz = c.rateHz;
        s.sync = false;
        s.depth = c.depth;
        s.shape = c.shape;
        s.swing = c.swing;
        s.phaseDeg = c.phaseDeg;
        s.width = c.width;
        s.mix = c.mix;
        s.outputGain = 0.8f;
        s.bypass = false;

        RhythmEngine engine;
        engine.setParameters (s);
        engine.prepare (rate);
        PlainRhythm plain (s, rate);

        juce::AudioBuffer<float> ours (2, length);
        juce::Random random (3);
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; ++n)
                ours.setSample (ch, n, random.nextFloat() - 0.5f);
        EXPECT_LT (worstAgainstPlain (engine, plain, s, ours, blockSize), 1.0e-5) << "mode " << c.mode << " rate " << c.rateHz;
    }
}

TEST (RhythmEngine, theRightChannelKeepsItsOffsetWhileThePhaseRampsUpFromZero)
{
    // An offset handed in after a reset at 0 degrees ramps in over 50 ms; from the first chunk on
    // the right channel reads that far ahead of the left. Small targets keep the ramp below a
    // degree for several chunks.
    struct Case
    {
        int mode;
        float target;
    };
    const Case cases[] = { { 0, 90.0f }, { 0, 4.0f }, { 1, 10.0f }, { 2, 45.0f }, { 3, 180.0f }, { 3, 2.0f } };
    constexpr double rate = 48000.0;
    constexpr int length = 9600, blockSize = 320;

    for (const auto& c : cases)
    {
        ParameterSnapshot from;
        from.mode = c.mode;
        from.rateHz = 3.0f;
        from.depth = 1.0f;
        from.shape = 0.3f;
        from.swing = 0.1f;
        from.phaseDeg = 0.0f;
        from.width = 1.3f;
        auto to = from;
        to.phaseDeg = c.target;

        RhythmEngine engine;
        engine.setParameters (from);
        engine.prepare (rate);
        PlainRhythm plain (from, to, rate);

        // The same signal on both sides, so that any difference between the outputs is the offset's.
        juce::AudioBuffer<float> ours (2, length);
        juce::Random random (5);
        for (int n = 0; n < length; ++n)
        {
            const auto v = random.nextFloat() - 0.5f;
            ours.setSample (0, n, v);
            ours.setSample (1, n, v);
        }
        EXPECT_LT (worstAgainstPlain (engine, plain, to, ours, blockSize), 1.0e-5)
            << "mode " << c.mode << " to " << c.target << " degrees";

        // Within the ramp the right channel has already left the left one.
        float apart = 0.0f;
        for (int n = 0; n < 256; ++n)
            apart = std::max (apart, std::abs (ours.getSample (0, n) - ours.getSample (1, n)));
        EXPECT_GT (apart, 1.0e-4f) << "mode " << c.mode << " to " << c.target << " degrees";
    }
}
