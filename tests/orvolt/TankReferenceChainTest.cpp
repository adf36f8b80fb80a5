// The tank against a plain scalar computation of its chain, sample by sample, over seconds of
// noise in every voicing. The voicing's constants and the once-per-sub-block coefficients come
// from a second tank (their own tests check them); the per-sample chain is written out here.
#include "ReverbTank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace orvolt;

namespace
{
// Ring buffer of 65536 samples, a power of two so that masking with 0xffff wraps an index,
// negative ones included. `write` is the slot of the newest sample. Within a step the taps are
// read before the current sample is pushed; read afterwards, a delay would come out one sample
// short.
struct Line
{
    std::vector<float> data = std::vector<float> (1 << 16, 0.0f);
    int write = 0;

    // With write at 0, tap (3) reads slot -2 & 0xffff = 65534. tap (1) is the last sample pushed,
    // and tap (0) the oldest, whose slot the next push overwrites.
    float tap (int k) const { return data[(size_t) ((write + 1 - k) & 0xffff)]; }
    void push (float x)
    {
        write = (write + 1) & 0xffff;
        data[(size_t) write] = x;
    }
    float linear (float d) const
    {
        const auto i = (int) d;
        const auto f = d - (float) i;
        return tap (i) + (tap (i + 1) - tap (i)) * f;
    }
    // Third-order interpolation over taps i - 1 to i + 2, so d has to be at least 2 to stay among
    // past samples. At f = 0 it gives tap (i) alone; at f = 0.5 the weights are -0.0625, 0.5625,
    // 0.5625 and -0.0625, which sum to 1.
    float lagrange (float d) const
    {
        const auto i = (int) d;
        const auto f = d - (float) i;
        return tap (i - 1) * (-f * (f - 1) * (f - 2) / 6) + tap (i) * ((f + 1) * (f - 1) * (f - 2) / 2)
            + tap (i + 1) * (-f * (f + 1) * (f - 2) / 2) + tap (i + 2) * (f * (f + 1) * (f - 1) / 6);
    }
    /** (z^-D - g) / (1 - g z^-D). */
    float allpass (float x, int delay, float g)
    {
        // The line stores w rather than x, so one delay serves both the feedback and the
        // feedforward path. A unit impulse with g = 0.5 gives -0.5 at once and 1 - 0.25 = 0.75
        // after `delay` samples.
        const auto v = tap (delay);
        const auto w = x + g * v;
        push (w);
        return v - g * w;
    }
};

// Keeps its own delay lines, filter memories and phasors, and takes the constants and coefficients
// from `config`. Call subBlock() after a coefficient update, then step() once per sample.
class PlainTank
{
public:
    explicit PlainTank (const ReverbTank& c) : config (c)
    {
        for (int i = 0; i < 8; ++i)
        {
            // Eight phasors an eighth of a turn apart, so the lines are not all modulated in the
            // same direction at once.
            re[i] = std::cos ((float) i * 6.2831855f * 0.125f);
            im[i] = std::sin ((float) i * 6.2831855f * 0.125f);
            previous[i] = c.baseDelay[i] * c.voicing->sizeMin;
        }
    }

    /** Once per sub-block, after the coefficients' tank has been updated: the filter memories'
        flush and the phasors' pull back to the unit circle. */
    void subBlock()
    {
        for (auto* x : { &low[0].s1, &low[0].s2, &low[1].s1, &low[1].s2, &toneState[0], &toneState[1],
                         &earlyToneState[0], &earlyToneState[1] })
            if (std::abs (*x) < 1e-25f)
                *x = 0;
        for (int i = 0; i < 8; ++i)
        {
            for (auto* x : { &damp[i], &cross[i] })
                if (std::abs (*x) < 1e-25f)
                    *x = 0;
            // One Newton step towards 1 / magnitude, enough because rounding moves the phasor very
            // little within a sub-block. A squared magnitude of 1.002 gives f = 0.999 and comes
            // back to about 0.999997.
            const auto f = 1.5f - (re[i] * re[i] + im[i] * im[i]) * 0.5f;
            re[i] *= f;
            im[i] *= f;
        }
    }

    void step (float inL, float inR, float size, float& outL, float& outR)
    {
        const auto& c = config;
        const auto& v = *c.voicing;
        const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size;
        float in[2] = { inL, inR }, filtered[2], early[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            // Copies the five coefficients field by field, which leaves the filter's memories s1
            // and s2 running across coefficient changes.
            low[ch].b0 = c.lowCut[ch].b0, low[ch].b1 = c.lowCut[ch].b1, low[ch].b2 = c.lowCut[ch].b2;
            low[ch].a1 = c.lowCut[ch].a1, low[ch].a2 = c.lowCut[ch].a2;
            toneState[ch] += (low[ch].process (in[ch]) - toneState[ch]) * c.tone[ch].coefficient;
            filtered[ch] = toneState[ch];
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            early[ch] = 0;
            for (int j = 0; j < c.earlyTapCount; ++j)
                early[ch] += c.earlyGain[ch][j] * earlyLines[c.earlySource[ch][j]].linear (scale * c.earlyDelay[ch][j]);
        }
        float e[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            earlyLines[ch].push (filtered[ch]);
            earlyToneState[ch] += (early[ch] - earlyToneState[ch]) * c.earlyTone[ch].coefficient;
            e[ch] = inputAllpass[ch].allpass (earlyToneState[ch], c.inputAllpass[ch].delay, c.inputAllpassCoefficient);
        }
        // The late path starts from the filtered input, not from the early reflections, and runs
        // through the diffusers in series.
        float diffused[2] = { filtered[0], filtered[1] };
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < v.diffuserCount; ++k)
                diffused[ch] = diffusers[ch][k].allpass (diffused[ch], c.diffusers[ch][k].delay, c.diffuserCoefficient);

        // p is the line output after damping, which feeds the outputs; x is p after line gain and
        // loop allpass, which feeds the matrix.
        float p[8], x[8];
        for (int i = 0; i < 8; ++i)
        {
            const auto d = scale * c.baseDelay[i] + c.modDepth * im[i];
            auto y = lines[i].lagrange (d);
            // A lengthening delay lowers the gain: growth of 0.1 sample gives 0.95, and 0.25 or
            // more gives 0.875. A shrinking or steady delay leaves y alone.
            y *= 1.0f - 0.5f * std::clamp (d - previous[i], 0.0f, 0.25f);
            previous[i] = d;
            // Two one-pole splits. The first scales what lies above the damping low-pass by
            // highGain, the second scales what lies below the crossover by lowGain; with both
            // gains at 1, p equals y.
            damp[i] += (y - damp[i]) * c.dampCoefficient;
            const auto y1 = damp[i] + c.highGain[i] * (y - damp[i]);
            cross[i] += (y1 - cross[i]) * c.crossCoefficient;
            p[i] = (y1 - cross[i]) + c.lowGain[i] * cross[i];
            x[i] = loopAllpass[i].allpass (c.lineGain[i] * p[i], c.loopAllpass[i].delay, c.loopAllpassCoefficient);
        }
        // The orthonormal Hadamard matrix by its definition: entry sign (-1)^popcount (row & column).
        float mixed[8];
        // Needs all eight x, hence the separate loop. Being orthonormal it keeps the energy: eight
        // ones give sqrt (8) in row 0 and zero elsewhere.
        for (int r = 0; r < 8; ++r)
        {
            mixed[r] = 0;
            for (int k = 0; k < 8; ++k)
                mixed[r] += ReverbTank::walshSign (r, k) * x[k] / std::sqrt (8.0f);
        }
        float a = 0, b = 0;
        for (int k = 0; k < 8; ++k)
        {
            a += ReverbTank::walshSign (6, k) * p[k];
            b += ReverbTank::walshSign (5, k) * p[k];
            lines[k].push ((ReverbTank::walshSign (k, 1) * diffused[0] + ReverbTank::walshSign (k, 2) * diffused[1])
                               / std::sqrt (8.0f)
                           + mixed[k]);
            // The old real part is kept because both new values depend on it. The rotation comes
            // after im has set this sample's delay, so it takes effect on the next one.
            const auto r0 = re[k];
            re[k] = c.lfoCos[k] * r0 - c.lfoSin[k] * im[k];
            im[k] = c.lfoCos[k] * im[k] + c.lfoSin[k] * r0;
        }
        const auto l = c.earlyOutput * e[0] + c.lateLevel * b / std::sqrt (8.0f);
        const auto r = c.earlyOutput * e[1] + c.lateLevel * a / std::sqrt (8.0f);
        // Mid/side width: tailWidth 1 returns l and r, 0 gives mono. With l = 1, r = 0 and 0.5,
        // the outputs are 0.75 and 0.25.
        outL = (l - r) * 0.5f * v.tailWidth + (l + r) * 0.5f;
        outR = (l + r) * 0.5f - (l - r) * 0.5f * v.tailWidth;
    }

private:
    // A reference, so updates to that tank are seen at once; it has to outlive this object.
    const ReverbTank& config;
    orl::dsp::Biquad low[2];
    float toneState[2] {}, earlyToneState[2] {};
    Line earlyLines[2], inputAllpass[2], diffusers[2][6], lines[8], loopAllpass[8];
    float previous[8] {}, damp[8] {}, cross[8] {}, re[8] {}, im[8] {};
};
} // namespace

TEST (ReverbTank, FollowsThePlainChainOverSecondsOfNoise)
{
    struct Case
    {
        int mode;
        float decay, darkness, diffusion, sizeFrom, sizeTo;
    };
    // Every voicing; a steady size and one that moves every sample.
    const Case cases[] = {
        { 0, 1.2f, 0.3f, 0.6f, 0.4f, 0.4f },
        { 1, 4.0f, 0.55f, 0.8f, 0.7f, 0.7f },
        { 2, 12.0f, 0.8f, 1.0f, 1.0f, 1.0f },
        { 1, 2.5f, 0.2f, 0.3f, 0.2f, 0.9f },
        { 2, 6.0f, 0.5f, 0.5f, 0.9f, 0.3f },
    };
    constexpr double rate = 48000.0;
    constexpr int length = 3 * 48000, block = 32;

    for (const auto& c : cases)
    {
        // `tank` processes the audio; `coefficients` gets the same updates but never a block, and
        // serves as PlainTank's source.
        ReverbTank tank, coefficients;
        for (auto* t : { &tank, &coefficients })
        {
            t->mode = c.mode;
            t->allocate (rate);
        }
        PlainTank plain (coefficients);

        juce::Random random (5);
        double worst = 0.0, loudest = 0.0;
        for (int start = 0; start < length; start += block)
        {
            // Equals the size of the sub-block's first sample. In the 0.2 to 0.9 case, start =
            // 72000 gives 0.55.
            const auto size0 = c.sizeFrom + (c.sizeTo - c.sizeFrom) * (float) start / (float) length;
            tank.updateCoefficients (c.decay, c.darkness, c.diffusion, size0);
            coefficients.updateCoefficients (c.decay, c.darkness, c.diffusion, size0);
            plain.subBlock();

            float inL[block], inR[block], size[block], outL[block], outR[block];
            for (int t = 0; t < block; ++t)
            {
                inL[t] = random.nextFloat() - 0.5f;
                inR[t] = random.nextFloat() - 0.5f;
                size[t] = c.sizeFrom + (c.sizeTo - c.sizeFrom) * (float) (start + t) / (float) length;
            }
            tank.processBlock (inL, inR, size, outL, outR, block);
            for (int t = 0; t < block; ++t)
            {
                float l, r;
                plain.step (inL[t], inR[t], size[t], l, r);
                worst = std::max ({ worst, (double) std::abs (l - outL[t]), (double) std::abs (r - outR[t]) });
                loudest = std::max (loudest, (double) std::abs (l));
            }
        }
        // An absolute bound: against a peak above 0.05 it allows less than one part in 5000.
        EXPECT_LT (worst, 1.0e-5) << "mode " << c.mode << " size " << c.sizeFrom;
        EXPECT_GT (loudest, 0.05) << "the tail is audible"; // the comparison is not between silences
    }
}
