// The engine against a plain scalar computation of the delay's chain, worked sample by sample
// in double-checked library functions (std::tanh, std::exp, std::cos), over seconds of noise.
#include "EngineTestSupport.h"
#include "LumarchPresets.h"
#include "core/TempoDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace lumarch::test
{
namespace
{
using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

// Steps a 32-bit generator, whose overflow wraps modulo 2^32, and maps its upper 24 bits to [-1,
// 1). Those 24 bits fit a float exactly, so nothing is rounded: a shifted value of 12582912 gives
// 1.5 - 1 = 0.5.
float bipolar (std::uint32_t& s)
{
    s = s * 1664525u + 1013904223u;
    return (float) (s >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

// A smooth random modulator: it glides from prev to next while phase runs from 0 to 1, then draws
// a new goal. The sequence depends on the seed alone, so two instances with equal seed, rate and
// frequency stay in step.
struct Lfo
{
    std::uint32_t s = 1;
    float prev = 0, next = 0, phase = 0, inc = 0, base = 0;
    double rate = 48000;

    // Draws both end points at once, so the first glide already has a goal. That first segment
    // runs at exactly hz; the random variation of the rate starts with the second.
    void init (double sr, float hz, std::uint32_t seed)
    {
        rate = sr;
        base = hz;
        phase = 0;
        s = seed * 2654435761u + 12345u;
        prev = bipolar (s);
        next = bipolar (s);
        inc = (float) ((double) hz / sr);
    }

    float step()
    {
        phase += inc;
        if (phase >= 1.0f)
        {
            prev = next;
            // Subtracting 1 instead of resetting to 0 keeps the overshoot, so the timing does not
            // drift by a fraction of a sample per segment.
            phase -= 1.0f;
            next = bipolar (s);
            // The goal is drawn before the rate. Both come from the same generator, so swapping
            // the two draws would change the whole sequence. The new rate lies within 30 % of
            // base: r = 0.5 gives 1.15 times base.
            const auto r = bipolar (s);
            inc = (float) (((double) r * 0.3 + 1.0) * (double) base / rate);
        }
        // Smoothstep has zero slope at both ends, so segments join without a corner. At phase 0.5
        // the weight is 0.25 * 2 = 0.5, the midpoint.
        return prev + (next - prev) * phase * phase * (3.0f - 2.0f * phase);
    }
};

// One-pole smoothing coefficient for a corner frequency. From 0.45 of the sample rate upwards it
// returns 1, which makes a low-pass copy its input; below 1 Hz it works as for 1 Hz. 1200 Hz at 48
// kHz gives 1 - exp (-0.157) = 0.145.
float coefficient (double hz, double sr)
{
    return hz >= 0.45 * sr ? 1.0f : (float) (1.0 - std::exp (-2.0 * pi * std::max (hz, 1.0) / sr));
}

/** The delay written out plainly from its description: two lines, Lagrange taps, the ageing
    chain, the routing and the output stage. */
class ReferenceDelay
{
public:
    ReferenceDelay (const ParameterSnapshot& s, double sr) : settings (s), rate (sr)
    {
        // Written as a comparison with zero so that a negative value, and also NaN, ends up as 0.
        // The cap of 0.95 keeps the loop gain below one.
        settings.feedback = s.feedback > 0.0f ? std::min (s.feedback, 0.95f) : 0.0f;
        for (auto& l : lines)
            l.assign (1 << 19, 0.0f);
        globalSlow.init (sr, 0.11f, 11);
        globalFlutter.init (sr, 1.1f, 23);
        ch[0].slow.init (sr, 0.15f, 31);
        ch[1].slow.init (sr, 0.13f, 47);
        ch[0].flutter.init (sr, 1.35f, 59);
        ch[1].flutter.init (sr, 1.22f, 71);
        dcCoeff = (float) poleCoefficient (8.0, sr);
        lowCutCoeff = (float) poleCoefficient (30.0, sr);
        sideCoeff = (float) poleCoefficient (150.0, sr);

        const auto& f = modeFactors[s.mode];
        // Listed in the order of the enum below, which indexes the ramps; the ramp times that
        // follow use the same order. A new entry has to go into the same place in the enum and in
        // both tables, and the counts of 12 must grow with it.
        const float values[] = { settings.feedback, s.tone, s.age, s.wander, s.width, s.mix, s.outputGain,
                                 1.0f, s.pingPong ? 1.0f : 0.0f, 1.0f, f.ageFactor, f.wanderFactor };
        const double times[] = { 0.03, 0.05, 0.1, 0.2, 0.03, 0.03, 0.03, 0.02, 0.03, 0.015, 0.1, 0.5 };
        for (int i = 0; i < 12; ++i)
        {
            // Each ramp starts at its target. Nothing sets another target later, so the ramps hold
            // their values and the runs begin without a fade-in.
            ramps[i].reset (sr, times[i]);
            ramps[i].setCurrentAndTargetValue (values[i]);
        }
        // Starting at the target means the first sub-block sees no change and begins no crossfade.
        // The coefficients read the ramps, so they come after the loop above; they also settle the
        // modulation depths that process() takes as its starting point.
        delay = targetSamples();
        coefficients();
    }

    /** Changes the free time, as a new snapshot would. */
    void setTimeMs (float ms)
    {
        // With sync left on, targetSamples() would overwrite the free time. The change reaches the
        // sound at the next process() call, through a crossfade.
        settings.sync = false;
        settings.timeMs = ms;
    }

    // Works in place on sub-blocks of up to 32 samples. Filter coefficients are renewed once per
    // sub-block, while gains and modulation depths move with each sample.
    void process (float* left, float* right, int numSamples)
    {
        const auto target = targetSamples();
        for (int start = 0; start < numSamples; start += 32)
        {
            const auto n = std::min (32, numSamples - start);
            // A fade starts only when none is running; a target that changes during a fade waits
            // for a later sub-block. Exact comparison works because targets are rounded to whole
            // samples.
            if (fadeLeft <= 0 && target != delay)
            {
                nextDelay = target;
                fadeLeft = fadeLength;
            }
            // The old depths are kept before coefficients() replaces them, so that the read
            // position can glide to the new depth over n samples instead of jumping.
            const auto oldWander = wanderDepth, oldFlutter = flutterDepth;
            for (int r : { tone, age, wander, modeAge, modeWander })
                ramps[r].skip (n);
            coefficients();
            const auto wanderStep = (wanderDepth - oldWander) / (float) n;
            const auto flutterStep = (flutterDepth - oldFlutter) / (float) n;
            auto wd = oldWander, fd = oldFlutter;

            for (int i = start; i < start + n; ++i)
            {
                const auto fb = ramps[feedback].getNextValue();
                const auto width = ramps[widthR].getNextValue();
                const auto mix = ramps[mixR].getNextValue();
                const auto gain = ramps[output].getNextValue();
                const auto active = ramps[activeR].getNextValue();
                const auto pp = ramps[pingPong].getNextValue();
                const auto gate = ramps[inputGate].getNextValue();
                const auto inL = left[i], inR = right[i];
                wd += wanderStep;
                fd += flutterStep;
                // Stepped once per sample, outside the channel loop: both channels share this
                // movement, and each adds its own below. The slow weights 0.4 + 0.6 and the
                // flutter weights 0.5 + 0.5 add up to 1, so the depths are the largest possible
                // swing in samples.
                const auto gs = globalSlow.step() * 0.6f;
                const auto gf = globalFlutter.step() * 0.5f;

                float wet[2], aged[2];
                for (int c = 0; c < 2; ++c)
                {
                    const auto cf = ch[c].flutter.step();
                    const auto cs = ch[c].slow.step();
                    const auto m = (cs * 0.4f + gs) * wd + (cf * 0.5f + gf) * fd;
                    wet[c] = crossfaded (c, 0.0f, m);
                    // The feedback tap is read 4 samples nearer because the four all-pass stages
                    // in ageing() delay the signal. At age 0 each is a pure one-sample delay, so
                    // repeats stay exactly one delay time apart.
                    aged[c] = ageing (ch[c], crossfaded (c, -4.0f, m));
                }
                // Counted down after both channels have read, so left and right use the same fade
                // weight for a sample.
                if (fadeLeft > 0 && --fadeLeft == 0)
                    delay = nextDelay;

                // Both lines are written after both have been read, since each may feed the other.
                // At pp = 1 the mono sum enters the left line alone and the feedback crosses over,
                // so repeats alternate sides; at pp = 0 the channels stay separate.
                push (0, (1 - pp) * gate * inL + pp * gate * (inL + inR) / 2 + fb * ((1 - pp) * aged[0] + pp * aged[1]));
                push (1, (1 - pp) * gate * inR + fb * ((1 - pp) * aged[1] + pp * aged[0]));

                for (int c = 0; c < 2; ++c)
                {
                    // Tone and low cut act on the wet output, outside the feedback path, so they
                    // do not build up from repeat to repeat.
                    ch[c].tone += (wet[c] - ch[c].tone) * toneCoeff;
                    ch[c].lowCut += (ch[c].tone - ch[c].lowCut) * lowCutCoeff;
                    wet[c] = ch[c].tone - ch[c].lowCut;
                }

                // Output stage: width above the side split, the dry/wet law, gain and bypass fade.
                const auto mid = (wet[0] + wet[1]) / 2, side = (wet[0] - wet[1]) / 2;
                sideState += (side - sideState) * sideCoeff;
                // Width above 1 counts at 0.4 of its excess: 2 becomes 1.4. Below the split the
                // side signal is never raised, and norm then lowers the level, here by 1.48^-0.25
                // = 0.907.
                const auto we = width <= 1 ? std::max (width, 0.0f) : 1 + (std::min (width, 2.0f) - 1) * 0.4f;
                const auto side2 = (side - sideState) * we + std::min (1.0f, we) * sideState;
                const auto norm = we > 1 ? (float) std::pow ((we * we + 1.0) / 2, -0.25) : 1.0f;
                // At mix 0.5 wet and dry both pass at full level; at 0.25 the wet gain is 0.5 and
                // the dry gain stays 1.
                const auto wg = std::min (2 * mix, 1.0f), dg = std::min (2 * (1 - mix), 1.0f);
                const auto l = ((mid + side2) * norm * wg + dg * inL) * gain;
                const auto r = ((mid - side2) * norm * wg + dg * inR) * gain;
                left[i] = active * l + (1 - active) * inL;
                right[i] = active * r + (1 - active) * inR;
            }
        }
    }

private:
    enum
    {
        feedback,
        tone,
        age,
        wander,
        widthR,
        mixR,
        output,
        activeR,
        pingPong,
        inputGate,
        modeAge,
        modeWander
    };

    // State that must survive between samples for one channel; x1 and y1 hold the last input and
    // output of each all-pass stage.
    struct Channel
    {
        float dc = 0, lowpass = 0, highpass = 0, tone = 0, lowCut = 0;
        float x1[4] {}, y1[4] {};
        Lfo slow, flutter;
    };

    // The synced time uses a fixed 120 BPM, so one beat is 500 ms or 24000 samples at 48 kHz. The
    // longest delay, 4 s, is 192000 samples there and fits the line of 2^19. The floor of 7 leaves
    // 3 after the feedback tap's offset of 4, above the 2 that lagrange() needs.
    float targetSamples() const
    {
        double ms = settings.timeMs;
        if (settings.sync)
            ms = 60000.0 / 120.0 * orl::beatsPerDivision (settings.division);
        ms = std::clamp (ms, 1.0, 4000.0);
        return std::max (std::round ((float) (ms * 0.001 * rate)), 7.0f);
    }

    void coefficients()
    {
        const auto ageEff = ramps[modeAge].getCurrentValue() * ramps[age].getCurrentValue();
        const auto wanderEff = ramps[modeWander].getCurrentValue() * ramps[wander].getCurrentValue();
        lowpassCoeff = coefficient (1200.0 * std::pow (40.0, 1.0 - ageEff), rate);
        // At age 0 the coefficient has to be a true zero, because coefficient() would raise 0 Hz
        // to 1 Hz and still filter.
        highpassCoeff = ageEff > 0 ? coefficient (140.0 * (double) (ageEff * ageEff), rate) : 0.0f;
        allpassCoeff = 0.5f * ageEff;
        // Squared for finer control at low settings: an effective wander of 0.5 gives 0.25 * 10
        // ms, or 120 samples at 48 kHz.
        wanderDepth = (float) ((double) (wanderEff * wanderEff) * 10.0 * 0.001 * rate);
        flutterDepth = (float) ((double) (wanderEff * wanderEff) * 2.5 * 0.001 * rate);
        toneCoeff = coefficient (800.0 * std::pow (25.0, (double) ramps[tone].getCurrentValue()), rate);
    }

    // Reads the sample written k pushes ago, with k = 1 the newest. Reads come before the push of
    // the current sample, so k is the delay in samples. The mask wraps negative indices too, which
    // requires a power-of-two length.
    float tapAt (int c, int k) const { return lines[c][(size_t) ((writeIndex[c] + 1 - k) & ((1 << 19) - 1))]; }

    // Cubic interpolation over four taps around d. A whole d returns tap i alone; at f = 0.5 the
    // weights are -0.0625, 0.5625, 0.5625 and -0.0625. The floor of 2 keeps tap i - 1 on a sample
    // already written, even when modulation pulls the position lower.
    float lagrange (int c, float d) const
    {
        d = std::max (d, 2.0f);
        const auto i = (int) d;
        const auto f = d - (float) i;
        return tapAt (c, i - 1) * (-f * (f - 1) * (f - 2) / 6) + tapAt (c, i) * ((f + 1) * (f - 1) * (f - 2) / 2)
            + tapAt (c, i + 1) * (-f * (f + 1) * (f - 2) / 2) + tapAt (c, i + 2) * (f * (f + 1) * (f - 1) / 6);
    }

    // Outside a fade this is one read. During it, a raised cosine moves the weight from the old
    // delay to the new one, with the sum kept at 1: with 1200 of 2400 samples left, each has half.
    float crossfaded (int c, float offset, float m) const
    {
        if (fadeLeft <= 0)
            return lagrange (c, delay + offset + m);
        const auto p = (float) fadeLeft / (float) fadeLength;
        const auto w = 0.5f - 0.5f * std::cos ((1 - p) * (float) pi);
        return lagrange (c, nextDelay + offset + m) * w + lagrange (c, delay + offset + m) * (1 - w);
    }

    float ageing (Channel& c, float x) const
    {
        c.dc += (x - c.dc) * dcCoeff;
        x -= c.dc;
        c.lowpass += (x - c.lowpass) * lowpassCoeff;
        x = c.lowpass;
        c.highpass += (x - c.highpass) * highpassCoeff;
        x -= c.highpass;
        for (int k = 0; k < 4; ++k)
        {
            const auto y = allpassCoeff * x + c.x1[k] - allpassCoeff * c.y1[k];
            c.x1[k] = x;
            c.y1[k] = y;
            x = y;
        }
        // The share of tanh grows with age, up to one half; at age 0 the signal passes unchanged.
        x += (std::tanh (x) - x) * allpassCoeff;
        // A soft ceiling above 0.9 that stays below 1 on paper and joins with slope 1: an input of
        // 1.0 becomes 0.9 + 0.1 * tanh (1) = 0.976.
        if (std::abs (x) > 0.9f)
            x = std::copysign (0.9f + 0.1f * std::tanh ((std::abs (x) - 0.9f) * 10), x);
        return x;
    }

    void push (int c, float x)
    {
        writeIndex[c] = (writeIndex[c] + 1) & ((1 << 19) - 1);
        lines[c][(size_t) writeIndex[c]] = x;
    }

    ParameterSnapshot settings;
    double rate;
    std::vector<float> lines[2];
    int writeIndex[2] {};
    Channel ch[2];
    Lfo globalSlow, globalFlutter;
    Ramp ramps[12];
    float delay = 0, nextDelay = 0;
    int fadeLeft = 0;
    const int fadeLength = 2400;
    float dcCoeff = 0, lowCutCoeff = 0, sideCoeff = 0, sideState = 0;
    float lowpassCoeff = 1, highpassCoeff = 0, allpassCoeff = 0, toneCoeff = 1;
    float wanderDepth = 0, flutterDepth = 0;
};

// The fixed seed repeats the same noise on each run. The channels take successive parts of one
// sequence and therefore differ, which exercises the side signal.
juce::AudioBuffer<float> corvaneNoise (int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (77);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (c, n, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);
    return buffer;
}

ParameterSnapshot fromPreset (const orl::presets::FactoryPreset& p)
{
    auto v = [&p] (const char* id)
    {
        for (const auto& [key, value] : p.values)
            if (key == id)
                return value;
        // Records the failure and carries on with 0, so one run can report several absent ids.
        ADD_FAILURE() << "no " << id;
        return 0.0f;
    };
    ParameterSnapshot s;
    s.mode = (int) v ("mode");
    s.timeMs = v ("time");
    s.sync = v ("sync") >= 0.5f;
    s.division = (int) v ("division");
    s.bpm = 120.0;
    s.feedback = v ("feedback") * 0.01f;
    s.tone = v ("tone") * 0.01f;
    s.age = v ("age") * 0.01f;
    s.wander = v ("wander") * 0.01f;
    s.width = v ("width") * 0.01f;
    s.mix = v ("mix") * 0.01f;
    // Decibels to linear gain: -6 dB gives 10^-0.3 = 0.501.
    s.outputGain = std::pow (10.0f, v ("output") * 0.05f);
    s.pingPong = v ("pingpong") >= 0.5f;
    return s;
}
} // namespace

TEST (DelayEngine, followsThePlainChainOverSecondsOfNoiseAtEveryFactoryPreset)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, length = 288 * blockSize; // about 3 s
    const auto input = corvaneNoise (length);

    for (const auto& preset : factoryPresets())
    {
        auto s = fromPreset (preset);
        s.feedback = std::min (0.95f, s.feedback + 0.25f); // long tails exercise the ageing chain hard
        DelayEngine engine;
        prepareWith (engine, s, rate);
        ReferenceDelay reference (s, rate);

        juce::AudioBuffer<float> ours (input), theirs (input);
        for (int start = 0; start < length; start += blockSize)
        {
            // 288 blocks is an even number, so a block starts exactly at the middle. Both sides
            // must receive the new time before the same sample, or their crossfades would be
            // offset.
            if (start == length / 2)
            {
                // A time change half-way: the crossfade runs through the comparison as well.
                s.sync = false;
                s.timeMs = 310.0f;
                reference.setTimeMs (310.0f);
            }
            // Refers to the samples of ours without copying them, so the engine writes its result
            // straight into that buffer.
            juce::AudioBuffer<float> block (ours.getArrayOfWritePointers(), 2, start, blockSize);
            engine.setParameters (s);
            engine.process (block);
            reference.process (theirs.getWritePointer (0, start), theirs.getWritePointer (1, start), blockSize);
        }

        double worst = 0.0;
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < length; ++n)
                worst = std::max (worst, (double) std::abs (ours.getSample (c, n) - theirs.getSample (c, n)));
        EXPECT_LT (worst, 1.0e-5) << preset.name;
    }
}
TEST (DelayEngine, followsThePlainChainWithPingPongAtAShortDelay)
{
    // At 2 ms the wander reaches past what a sub-block pushes, so the lines are read and written
    // step by step; without it the taps are read ahead and the pushes go four at a time. Host
    // blocks that are not a multiple of four leave sub-blocks with 1 to 3 samples over.
    struct Case
    {
        const char* name;
        int mode;
        float wander;
        int blockSize;
    };
    const Case cases[] = {
        { "drift, step by step", 2, 0.6f, 61 },
        { "clear, pushes four at a time", 0, 0.0f, 35 },
        { "clear, three over", 0, 0.0f, 31 },
    };
    constexpr double rate = 48000.0;
    constexpr int length = 48000;
    const auto input = corvaneNoise (length);

    for (const auto& c : cases)
    {
        auto s = plainSettings();
        s.mode = c.mode;
        s.wander = c.wander;
        s.timeMs = 2.0f;
        s.feedback = 0.8f;
        s.tone = 0.7f;
        s.pingPong = true;
        s.mix = 0.5f;
        DelayEngine engine;
        prepareWith (engine, s, rate);
        ReferenceDelay reference (s, rate);

        juce::AudioBuffer<float> ours (input), theirs (input);
        processInBlocks (engine, ours, c.blockSize, s);
        // The reference takes the whole length in one call while the engine gets host blocks. That
        // is a fair comparison because the settings stay constant, so the reference's result does
        // not depend on where its sub-blocks begin.
        reference.process (theirs.getWritePointer (0), theirs.getWritePointer (1), length);

        double worst = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < length; ++n)
                worst = std::max (worst, (double) std::abs (ours.getSample (ch, n) - theirs.getSample (ch, n)));
        EXPECT_LT (worst, 1.0e-5) << c.name;
    }
}
} // namespace lumarch::test
