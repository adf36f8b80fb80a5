/*
 * Filters a stereo input, taps it for early reflections, then diffuses it into eight modulated
 * feedback lines that recirculate through damping, an all-pass and a Hadamard mix. `allocate`
 * fixes the rate and line sizes, then runs `configure` and `clear`; `configure` derives everything
 * that depends on the voicing. `updateCoefficients` has to follow a `configure` before audio runs,
 * because the loop gains depend on both the voicing and the four controls. `processBlock` hands
 * data between stages through the member block buffers, so one tank cannot process two blocks at
 * once.
 */
#include "ReverbTank.h"

#include "dsp/DelayLineQuad.h"
#include "dsp/Denormals.h"
#include "dsp/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

namespace orvolt
{
namespace
{
using orl::dsp::twoPi;
constexpr float hadamardScale = 0.35355338f; // 1 / sqrt 8

using Float4 = orl::dsp::Float4;

/** hadamard8 on eight values held four to a register. Each butterfly within a register adds
    the lanes' partners to the lanes with their sign flipped where the difference goes: a - b is
    exactly a + (-b), so this is the same arithmetic as the scalar transform. */
void hadamardPair (Float4& low, Float4& high) noexcept
{
    // The span-4 butterfly runs across the two registers; the loop then does spans 2 and 1 inside
    // each. For lanes (a, b, c, d) the first step in the loop gives (a + c, b + d, a - c, b - d).
    const auto sum = low + high;
    const auto difference = low - high;
    const Float4 negateUpperHalf { 0.0f, 0.0f, -0.0f, -0.0f }; // sign bits to flip
    const Float4 negateOddLanes { 0.0f, -0.0f, 0.0f, -0.0f };
    using Pairs = xsimd::batch_constant<xsimd::batch<uint32_t, Float4::arch_type>, 1, 0, 3, 2>;
    Float4* const both[2] = { &low, &high };
    const Float4 halves[2] = { sum, difference };
    for (int k = 0; k < 2; ++k)
    {
        auto v = halves[k];
        v = (v ^ negateUpperHalf) + orl::dsp::swapHalves (v);
        v = (v ^ negateOddLanes) + xsimd::swizzle (v, Pairs {});
        *both[k] = v * Float4 (hadamardScale);
    }
}

} // namespace

// Rounds up and adds eight samples of margin: 25 ms at 48000 Hz is 1200 samples, so 1208 come
// back. It reads `sampleRate`, which must be set first.
int ReverbTank::maxDelaySamples (double ms) const noexcept
{
    return (int) std::ceil (ms * 0.001 * sampleRate) + 8;
}

// The multiply and add wrap modulo 2^32, which is defined for unsigned values. Only the top 24
// bits are kept: a float holds them exactly, so the largest result is 1 - 2^-24 and cannot round
// up to 1.
float ReverbTank::nextRandom (std::uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return (float) (state >> 8) * (1.0f / 16777216.0f);
}

// Three passes pair values 1, 2 and 4 apart. With the final scale the transform keeps energy and
// is its own inverse: an input of (1, 0, ..., 0) becomes eight values of 0.3536, whose squares
// again sum to 1.
void ReverbTank::hadamard8 (float (&x)[8]) noexcept
{
    for (int h = 1; h < 8; h <<= 1)
        for (int i = 0; i < 8; ++i)
            if ((i & h) == 0)
            {
                const auto a = x[i];
                const auto b = x[i + h];
                x[i] = a + b;
                x[i + h] = a - b;
            }
    for (auto& v : x)
        v *= hadamardScale;
}

void ReverbTank::allocate (double newSampleRate)
{
    sampleRate = newSampleRate;
    // 1000 pi / sampleRate is the angle of 500 Hz per sample, and the negated sine makes the pair
    // a one-sample delay at that frequency, as `computeCoefficients` needs for its filter
    // responses.
    probeCos = (float) std::cos (1000.0 * juce::MathConstants<double>::pi / sampleRate);
    probeSin = (float) -std::sin (1000.0 * juce::MathConstants<double>::pi / sampleRate);

    for (auto& line : lines)
        line.resize (maxDelaySamples (maxLineDelayMs()));

    auto sizeAllpass = [] (AllpassDelay& allpass, int n)
    {
        allpass.line.resize (std::max (n, 1));
        allpass.setDelay (n);
    };

    // These sizes are upper limits for the loop all-passes and diffusers; the delay set here is
    // provisional, since `configure` below replaces it with the voicing's own.
    for (auto& allpass : loopAllpass)
        sizeAllpass (allpass, maxDelaySamples (25.0));
    for (auto& chain : diffusers)
        for (auto& stage : chain)
            sizeAllpass (stage, maxDelaySamples (30.0));

    // The input all-passes keep these delays (margin included) whatever the voicing.
    const double inputAllpassMs[2] = { 1.7, 2.3 };
    // The two channels get different all-pass lengths, which keeps their reflections from smearing
    // alike: at 48000 Hz, 1.7 ms gives 82 + 8 = 90 samples and 2.3 ms gives 111 + 8 = 119.
    for (int ch = 0; ch < 2; ++ch)
    {
        earlyLines[ch].resize (maxDelaySamples (maxEarlyReflectionMs()));
        sizeAllpass (inputAllpass[ch], maxDelaySamples (inputAllpassMs[ch]));
    }

    // `configure` must come before `clear`, which derives `previousDelay` from the `baseDelay` and
    // voicing set here.
    configure (mode);
    clear();
}

// Changes delays and coefficients but leaves the audio in the lines and the filter states as they
// are; a caller that wants silence calls `clear` afterwards. Dropping `coefficientsCurrent` makes
// the next `updateCoefficients` recompute even when its four inputs are unchanged.
void ReverbTank::configure (int newMode)
{
    mode = newMode;
    voicing = &voicingFor (newMode);
    coefficientsCurrent = false;
    const auto& v = *voicing;

    for (int i = 0; i < 8; ++i)
    {
        baseDelay[i] = (float) (v.lineMs[i] * 0.001 * sampleRate);
        // The rounded length is kept as a float too, so the decay calculation counts the same
        // whole number of samples that the all-pass really delays by.
        loopAllpassDelay[i] = std::round ((float) (v.loopAllpassMs[i] * 0.001 * sampleRate));
        loopAllpass[i].setDelay ((int) loopAllpassDelay[i]);

        // Each line gets its own rate, from 0.63 to 1.379 times the voicing's, so the eight
        // modulations drift against each other. The cosine and sine stored below are the
        // per-sample rotation that `runLines` applies.
        const auto rateHz = (0.63f + 0.107f * (float) i) * v.modRateHz;
        const auto w = rateHz * twoPi / sampleRate;
        lfoCos[i] = (float) std::cos (w);
        lfoSin[i] = (float) std::sin (w);
    }

    for (int k = 0; k < 6; ++k)
    {
        // Stages beyond `diffuserCount` get a 1 ms placeholder delay and are not run by
        // `processBlock`. The right channel's delays are 8.3 % longer: a 10 ms stage at 48000 Hz
        // takes 480 samples on the left and 520 on the right.
        const auto ms = k < v.diffuserCount ? v.diffuserMs[k] : 1.0f;
        diffusers[0][k].setDelay ((int) std::round ((float) (ms * 0.001 * sampleRate)));
        diffusers[1][k].setDelay ((int) std::round ((float) ((ms * 1.083f) * 0.001 * sampleRate)));
    }

    modDepth = (float) (v.modDepthMs * 0.001 * sampleRate);

    // RBJ high-pass, Q = 1 / sqrt 2.
    const double fc = v.lowCutHz < 1.0f ? 1.0 : std::min (0.45 * sampleRate, (double) v.lowCutHz);
    // `fc` is held between 1 Hz and 0.45 of the sample rate, so `w` stays below pi, `alpha` is
    // positive and the division by `a0` is sound. The three feed-forward terms sum to zero, which
    // blocks DC.
    const double w = twoPi * fc / sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / 1.4142;
    const double a0 = 1.0 + alpha;
    for (auto& f : lowCut)
    {
        f.b0 = (float) ((1.0 + c) * 0.5 / a0);
        f.b1 = (float) (-(1.0 + c) / a0);
        f.b2 = f.b0;
        f.a1 = (float) (-2.0 * c / a0);
        f.a2 = (float) ((1.0 - alpha) / a0);
    }

    buildEarlyReflections();
}

void ReverbTank::buildEarlyReflections() noexcept
{
    const auto& v = *voicing;
    // Sixteen is the length of the tap arrays, so a larger count from the voicing is cut to fit.
    earlyTapCount = std::min ((int) v.earlyCount, 16);
    const auto n = (float) earlyTapCount;

    for (int ch = 0; ch < 2; ++ch)
    {
        // Unsigned arithmetic wraps, so any seed is usable. The channel offset gives left and
        // right different patterns, and the same voicing rebuilds the same ones; that holds only
        // while the three draws per tap keep their order.
        auto state = (std::uint32_t) ch * 7919u - (std::uint32_t) v.earlySeed * 1640531535u;
        auto sum = 0.0f;

        for (int j = 0; j < earlyTapCount; ++j)
        {
            const auto r1 = nextRandom (state);
            // Each tap is jittered within its own slot, from 0.1 to 0.9 of its width, so positions
            // stay in order and strictly inside 0..1. With eight taps, the first falls between
            // 0.0125 and 0.1125.
            const auto position = ((r1 - 0.5f) * 0.8f + ((float) j + 0.5f)) / n;
            const auto t = std::pow (position, v.earlyShape) * (v.earlyMaxMs - v.earlyMinMs) + v.earlyMinMs;

            const auto r2 = nextRandom (state);
            auto g = std::exp (-v.earlyDecay * (float) j / n) * (r2 * 0.5f + 0.75f);
            const auto r3 = nextRandom (state);
            if (r3 < 0.5f)
                g = -g;

            earlyGain[ch][j] = g;
            earlyDelay[ch][j] = (float) (t * 0.001 * sampleRate);
            earlySource[ch][j] = j % 4 == 3 ? 1 - ch : ch; // every fourth tap crosses over
            sum += g * g;
        }

        // Scales each channel's gains to unit energy, so the tap count and decay shape the pattern
        // without changing its level. With no taps the sum is zero and the division is avoided.
        const auto normalise = sum > 0.0f ? 1.0f / std::sqrt (sum) : 0.0f;
        for (int j = 0; j < earlyTapCount; ++j)
            earlyGain[ch][j] *= normalise;
    }

    earlyOutput = v.earlyLevel;
    // Marks the tap positions as stale: the next read finds a different scale and calls
    // `placeEarlyTaps`, which also folds in the new gains.
    earlyScale = -1.0f;
}

void ReverbTank::placeEarlyTaps (float scale) noexcept
{
    earlyScale = scale;
    for (int ch = 0; ch < 2; ++ch)
        for (int j = 0; j < earlyTapCount; ++j)
        {
            // DelayLine::readLinear's split of the position, with the tap's gain folded in.
            const auto delay = scale * earlyDelay[ch][j];
            // Truncation splits the delay into a whole part and a fraction. A delay of 100.25
            // reads 100 samples back with 0.75 of the gain and 101 back with 0.25.
            const auto i = (int) delay;
            const auto f = delay - (float) i;
            earlyWhole[ch][j] = i;
            earlyNear[ch][j] = earlyGain[ch][j] * (1.0f - f);
            earlyFar[ch][j] = earlyGain[ch][j] * f;
        }
}

// Touches only audio and modulation state; coefficients and the engine's own fields keep their
// values.
void ReverbTank::clear() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        lowCut[ch].clear();
        tone[ch].state = 0.0f;
        earlyLines[ch].clear();
        earlyTone[ch].state = 0.0f;
        inputAllpass[ch].line.clear();
        for (auto& stage : diffusers[ch])
            stage.line.clear();
    }

    for (int i = 0; i < 8; ++i)
    {
        lines[i].clear();
        loopAllpass[i].line.clear();
        dampState[i] = crossState[i] = 0.0f;
        // Starts from the delay at the smallest size. If the first sample's delay is longer, the
        // level correction in `runLines` acts on a silent line and is not heard.
        previousDelay[i] = baseDelay[i] * voicing->sizeMin;
        // The phasors start on the unit circle, 45 degrees apart, so the eight delays do not swing
        // together.
        lfoRe[i] = std::cos ((float) i * orl::dsp::twoPiFloat * 0.125f);
        lfoIm[i] = std::sin ((float) i * orl::dsp::twoPiFloat * 0.125f);
    }
}

void ReverbTank::updateCoefficients (float decay, float darkness, float diffusion, float size) noexcept
{
    // Compared as bit patterns: equal floats (0 and -0) may still differ in what they compute.
    const float inputs[4] = { decay, darkness, diffusion, size };
    std::uint32_t bits[4];
    std::memcpy (bits, inputs, sizeof bits);
    if (! coefficientsCurrent || std::memcmp (bits, coefficientInputs, sizeof bits) != 0)
    {
        computeCoefficients (decay, darkness, diffusion, size);
        std::memcpy (coefficientInputs, bits, sizeof bits);
        coefficientsCurrent = true;
    }
    // Runs even when the coefficients are reused, because the filter states and phasors move with
    // every sample processed.
    tidyStates();
}

void ReverbTank::computeCoefficients (float decay, float darkness, float diffusion, float size) noexcept
{
    const auto& v = *voicing;
    const auto fs = sampleRate;
    const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size;
    // The floor of 0.05 s keeps the divisions by `tm` below finite for a decay of zero.
    const auto tm = std::max (decay, 0.05f);

    auto clampHz = [fs] (double f)
    { return f < 1.0 ? 1.0 : std::min (0.45 * fs, f); };
    auto onePoleCoefficient = [&] (double f)
    { return orl::dsp::onePoleCoefficient (clampHz (f), fs); };

    // Darkness lowers the damping cutoff by octaves: 7000 Hz at 0, 3500 Hz at 0.5 and 1750 Hz at
    // 1, before the voicing's scale.
    const double fd = std::pow (0.25, (double) darkness) * 7000.0 * (double) v.dampingScale;
    dampCoefficient = onePoleCoefficient (fd);
    crossCoefficient = onePoleCoefficient ((double) v.crossoverHz);

    // `h` is the high band's decay time as a fraction of the mid decay. Its upper limit of 1 keeps
    // `highGain` from exceeding 1, and its lower limit keeps the division by `h * tm` finite.
    auto h = (0.55f - 0.45f * darkness) * v.highDecayScale;
    h = h < 0.03f ? 0.03f : std::min (1.0f, h);

    const auto k = -6.9077554f / (float) fs; // -ln 1000 per sample

    // The loop filters' responses at 500 Hz, where the decay is calibrated.
    using Complex = std::complex<float>;
    const Complex z (probeCos, probeSin);
    const Complex h1 = dampCoefficient / (1.0f - (1.0f - dampCoefficient) * z);
    const Complex h2 = crossCoefficient / (1.0f - (1.0f - crossCoefficient) * z);

    auto loopSum = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        // The all-pass delay counts as part of the round trip. For a 4800-sample loop at 48000 Hz
        // and a 2 s decay, `raw` is 0.708, or -3 dB; twenty trips in 2 s make -60 dB.
        const auto loop = scale * baseDelay[i] + loopAllpassDelay[i];
        loopSum += loop;
        const auto a = loop * k;
        // Both band gains are relative to the mid decay. In that loop, `h` = 0.5 gives a
        // `highGain` of 0.708, so highs lose 6 dB a trip instead of 3.
        highGain[i] = std::exp (a * (1.0f / (h * tm) - 1.0f / tm));
        lowGain[i] = std::exp (a * (1.0f / (tm * v.lowDecayRatio) - 1.0f / tm));
        const auto raw = std::exp (a / tm);
        // This must mirror the damping and crossover steps in `runLines`; a change to one without
        // the other shifts the decay time at 500 Hz.
        const auto hd = (h1 + highGain[i] * (1.0f - h1)) * ((1.0f - h2) + lowGain[i] * h2);
        // Dividing by the filters' own loss at 500 Hz leaves `raw` as the net gain there. The
        // floor of 0.5 limits that make-up to a factor of two, and the cap keeps the line gain
        // below 1.
        lineGain[i] = std::min (raw / std::max (std::abs (hd), 0.5f), 0.9995f);
    }

    const double toneHz = std::pow (0.3, (double) darkness) * 16000.0;
    tone[0].coefficient = tone[1].coefficient = onePoleCoefficient (toneHz);
    earlyTone[0].coefficient = earlyTone[1].coefficient = onePoleCoefficient ((double) v.earlyDamping * toneHz);

    diffuserCoefficient = diffusion * v.diffuserScale;
    inputAllpassCoefficient = diffusion * 0.5f;
    loopAllpassCoefficient = (diffusion * 0.5f + 0.5f) * v.loopAllpassScale;

    // Long decays build up more energy in the loop; the late level falls to match.
    const auto meanLoop = loopSum / 8.0f;
    // `g` is the gain of an average trip. At 0.708 the level factor is 0.499^0.4, about 0.76; the
    // floor of 1e-6 keeps it above zero for very long decays.
    const auto g = std::exp (meanLoop * k / tm);
    lateLevel = std::pow (std::max (1.0f - g * g, 1.0e-6f), 0.4f) * v.lateGain;
}

void ReverbTank::tidyStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        lowCut[ch].s1 = orl::dsp::flushDenormal (lowCut[ch].s1);
        lowCut[ch].s2 = orl::dsp::flushDenormal (lowCut[ch].s2);
        tone[ch].state = orl::dsp::flushDenormal (tone[ch].state);
        earlyTone[ch].state = orl::dsp::flushDenormal (earlyTone[ch].state);
    }
    for (int i = 0; i < 8; ++i)
    {
        dampState[i] = orl::dsp::flushDenormal (dampState[i]);
        crossState[i] = orl::dsp::flushDenormal (crossState[i]);
    }

    // The rotating phasors drift off the unit circle; one Newton step pulls them back.
    for (int i = 0; i < 8; ++i)
    {
        // Approximates one over the length without a square root, and is accurate only near 1. A
        // squared length of 1.002 gives a factor of 0.999 and ends at about 0.999997.
        const auto f = 1.5f - (lfoRe[i] * lfoRe[i] + lfoIm[i] * lfoIm[i]) * 0.5f;
        lfoRe[i] *= f;
        lfoIm[i] *= f;
    }
}

void ReverbTank::processSample (float inL, float inR, float size, float& outL, float& outR) noexcept
{
    processBlock (&inL, &inR, &size, &outL, &outR, 1);
}

// Needs n of at least 1 and the whole block already pushed. Equal sizes at both ends are taken to
// mean a constant size, which allows one placement of the taps for the block; otherwise they are
// placed again whenever the scale changes.
void ReverbTank::readEarlyReflections (const float* size, int n) noexcept
{
    const auto& v = *voicing;
    const auto steady = size[0] == size[n - 1]; // the engine's size ramp moves one way
    for (int t = 0; t < n; ++t)
    {
        if (t == 0 || ! steady)
        {
            const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size[t];
            if (scale != earlyScale)
                placeEarlyTaps (scale);
        }
        if (steady)
            break;
        // A moving size: each sample at its own read positions.
        for (int ch = 0; ch < 2; ++ch)
        {
            auto sum = 0.0f;
            for (int j = 0; j < earlyTapCount; ++j)
            {
                const auto& line = earlyLines[earlySource[ch][j]];
                const auto* data = line.buffer.data();
                // `writeIndex` points at the block's last sample, so sample t lies n - 1 - t
                // before it. The mask wraps indices that fall below zero.
                const auto k = line.writeIndex - n + t + 1 - earlyWhole[ch][j];
                sum += earlyNear[ch][j] * data[k & line.mask] + earlyFar[ch][j] * data[(k - 1) & line.mask];
            }
            blockEarly[ch][t] = sum;
        }
    }
    if (! steady)
        return;

    // Fixed read positions: each tap reads a run of consecutive samples, four at a time.
    using orl::dsp::Float4;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* out = blockEarly[ch];
        std::fill (out, out + n, 0.0f);
        for (int j = 0; j < earlyTapCount; ++j)
        {
            const auto& line = earlyLines[earlySource[ch][j]];
            const auto* data = line.buffer.data();
            const auto near = earlyNear[ch][j], far = earlyFar[ch][j];
            // Sample t reads data[first + t] and data[first + t - 1].
            const auto first = line.writeIndex - n + 1 - earlyWhole[ch][j];
            int t = 0;
            for (; t + 4 <= n; t += 4)
            {
                const auto k = (first + t - 1) & line.mask;
                // The two loads reach from `data[k]` to `data[k + 4]`, so `k + 4` may not pass the
                // ring's end. With a mask of 1023, k = 1019 still fits and 1020 does not; the
                // scalar loop then finishes this tap with wrapped indices.
                if (k > line.mask - 4)
                    break;
                const auto older = Float4::load_unaligned (data + k);
                const auto newer = Float4::load_unaligned (data + k + 1);
                (Float4::load_aligned (out + t) + Float4 (near) * newer + Float4 (far) * older).store_aligned (out + t);
            }
            for (; t < n; ++t)
                out[t] += near * data[(first + t) & line.mask] + far * data[(first + t - 1) & line.mask];
        }
    }
}

// n must be from 1 to `maxBlockSize`, the length of the block buffers. Both inputs are consumed
// before an output is written, so the outputs may share the inputs' buffers.
void ReverbTank::processBlock (const float* inL, const float* inR, const float* size, float* outL, float* outR,
                               int n) noexcept
{
    const auto& v = *voicing;

    // The input filters, straight into the early lines: the reflections read at least a
    // millisecond back, and the lines' contents do not depend on the tank's output.
    for (int t = 0; t < n; ++t)
    {
        blockU[t] = tone[0].process (lowCut[0].process (inL[t]));
        blockW[t] = tone[1].process (lowCut[1].process (inR[t]));
    }
    for (int t = 0; t < n; ++t)
    {
        earlyLines[0].push (blockU[t]);
        earlyLines[1].push (blockW[t]);
    }
    // Has to run before the diffusers, which overwrite `blockU` and `blockW`, though the early
    // lines already hold their undiffused copy.
    readEarlyReflections (size, n);

    // Each diffuser over the whole block in turn: a series chain gives the same either way.
    for (int k = 0; k < v.diffuserCount; ++k)
    {
        diffusers[0][k].processBlock (blockU, n, diffuserCoefficient);
        diffusers[1][k].processBlock (blockW, n, diffuserCoefficient);
    }

    // The reflections' tone, then their all-pass, likewise stage by stage.
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int t = 0; t < n; ++t)
            blockEarly[ch][t] = earlyTone[ch].process (blockEarly[ch][t]);
        inputAllpass[ch].processBlock (blockEarly[ch], n, inputAllpassCoefficient);
    }

    // From here to `writeBack` the current write index lives in these two objects and the lines'
    // own are out of date, so nothing in between may push to or read through the lines themselves.
    auto feedback = LockstepRings::of ([this] (int i) -> orl::dsp::DelayLine&
                                       { return lines[i]; });
    auto loops = LockstepRings::of ([this] (int i) -> orl::dsp::DelayLine&
                                    { return loopAllpass[i].line; });
    for (int t = 0; t < n; ++t)
    {
        const auto eL = blockEarly[0][t];
        const auto eR = blockEarly[1][t];

        const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size[t];
        float a, b;
        runLines (blockU[t], blockW[t], scale, feedback, loops, a, b);

        const auto l = earlyOutput * eL + lateLevel * hadamardScale * b;
        const auto r = earlyOutput * eR + lateLevel * hadamardScale * a;
        // Width scales the side signal of reflections and tail together: 1 leaves left and right
        // unchanged, 0 makes them equal.
        const auto m = (l + r) * 0.5f;
        const auto s = (l - r) * 0.5f * v.tailWidth;
        outL[t] = s + m;
        outR[t] = m - s;
    }
    feedback.writeBack ([this] (int i) -> orl::dsp::DelayLine&
                        { return lines[i]; });
    loops.writeBack ([this] (int i) -> orl::dsp::DelayLine&
                     { return loopAllpass[i].line; });
}

template <typename LineOf>
ReverbTank::LockstepRings ReverbTank::LockstepRings::of (LineOf&& lineOf) noexcept
{
    // The eight are sized, cleared and pushed together, so they share their mask and write index.
    LockstepRings rings { {}, lineOf (0).mask, lineOf (0).writeIndex };
    for (int i = 0; i < 8; ++i)
    {
        jassert (lineOf (i).mask == rings.mask && lineOf (i).writeIndex == rings.writeIndex);
        rings.data[i] = lineOf (i).buffer.data();
    }
    return rings;
}

template <typename LineOf>
void ReverbTank::LockstepRings::writeBack (LineOf&& lineOf) const noexcept
{
    for (int i = 0; i < 8; ++i)
        lineOf (i).writeIndex = writeIndex;
}

forcedinline void ReverbTank::runLines (float uD, float wD, float scale, LockstepRings& feedback,
                                        LockstepRings& loops, float& lateA, float& lateB) noexcept
{
    using orl::dsp::Float4;
    // The eight feedback lines, four to a register.
    const Float4 loopGain (loopAllpassCoefficient);
    Float4 p[2], x[2];
    for (int half = 0; half < 2; ++half)
    {
        const auto o = 4 * half;
        // Each delay is the scaled base length plus a sine offset of at most about `modDepth`
        // samples either way.
        const auto d = Float4 (scale) * Float4::load_aligned (baseDelay + o)
            + Float4 (modDepth) * Float4::load_aligned (lfoIm + o);
        const float* const quad[4] = { feedback.data[o], feedback.data[o + 1], feedback.data[o + 2],
                                       feedback.data[o + 3] };
        auto y = orl::dsp::readLagrange (quad, feedback.writeIndex, feedback.mask, d);

        // A growing delay reads the line more slowly; this keeps it from gaining level.
        const auto c = xsimd::min (xsimd::max (d - Float4::load_aligned (previousDelay + o), Float4 (0.0f)),
                                   Float4 (0.25f));
        // `c` is this sample's growth in delay, limited to 0.25, so the gain stays between 0.875
        // and 1. A growth of 0.1 gives 0.95, close to the square root of the 0.9 read speed; a
        // shrinking delay is left alone.
        y = y * (Float4 (1.0f) - Float4 (0.5f) * c);
        d.store_aligned (previousDelay + o);

        auto damp = Float4::load_aligned (dampState + o);
        damp += (y - damp) * Float4 (dampCoefficient);
        damp.store_aligned (dampState + o);
        const auto y1 = damp + Float4::load_aligned (highGain + o) * (y - damp);
        auto cross = Float4::load_aligned (crossState + o);
        cross += (y1 - cross) * Float4 (crossCoefficient);
        cross.store_aligned (crossState + o);
        p[half] = (y1 - cross) + Float4::load_aligned (lowGain + o) * cross;

        // The in-loop all-passes: AllpassDelay::process in every lane.
        alignas (16) float delayed[4], written[4];
        // The current sample's slot is one past `writeIndex`, so the delay counts back from there.
        // The read comes before the write below.
        for (int k = 0; k < 4; ++k)
            delayed[k] = loops.data[o + k][(loops.writeIndex + 1 - loopAllpass[o + k].delay) & loops.mask];
        const auto vd = Float4::load_aligned (delayed);
        const auto in = Float4::load_aligned (lineGain + o) * p[half] + loopGain * vd;
        in.store_aligned (written);
        const auto loopWrite = (loops.writeIndex + 1) & loops.mask;
        for (int k = 0; k < 4; ++k)
            loops.data[o + k][loopWrite] = written[k];
        x[half] = vd - loopGain * in;
    }
    // Advances only after both halves, so all eight all-passes read and write at the same
    // position.
    loops.writeIndex = (loops.writeIndex + 1) & loops.mask;

    // Late taps from Hadamard rows 6 and 5, before the feedback gain.
    lateA = xsimd::hadd (Float4 { 1.0f, 1.0f, -1.0f, -1.0f } * (p[0] - p[1]));
    // The rows have opposite signs in their second half, hence the difference of the two
    // registers. They are orthogonal, so the two outputs carry different mixes of the lines;
    // `processBlock` applies the missing scale.
    lateB = xsimd::hadd (Float4 { 1.0f, -1.0f, 1.0f, -1.0f } * (p[0] - p[1]));

    hadamardPair (x[0], x[1]);

    // How the left and right inputs enter the eight lines: Hadamard columns 1 and 2.
    const Float4 leftSign[2] = { Float4 { 1.0f, -1.0f, 1.0f, -1.0f }, Float4 { 1.0f, -1.0f, 1.0f, -1.0f } };
    const Float4 rightSign[2] = { Float4 { 1.0f, 1.0f, -1.0f, -1.0f }, Float4 { 1.0f, 1.0f, -1.0f, -1.0f } };
    for (int half = 0; half < 2; ++half)
    {
        alignas (16) float feed[4];
        ((leftSign[half] * Float4 (uD) + rightSign[half] * Float4 (wD)) * Float4 (hadamardScale) + x[half])
            .store_aligned (feed);
        const auto write = (feedback.writeIndex + 1) & feedback.mask;
        for (int k = 0; k < 4; ++k)
            feedback.data[4 * half + k][write] = feed[k];
    }
    // The delayed reads above came from the old index, so the new feed is first heard on a later
    // sample.
    feedback.writeIndex = (feedback.writeIndex + 1) & feedback.mask;

    for (int half = 0; half < 2; ++half)
    {
        const auto o = 4 * half;
        // Both parts are loaded before either is stored, because each new part needs both old
        // ones. The rounding error this rotation gathers is what `tidyStates` removes.
        const auto re = Float4::load_aligned (lfoRe + o);
        const auto im = Float4::load_aligned (lfoIm + o);
        const auto cs = Float4::load_aligned (lfoCos + o);
        const auto sn = Float4::load_aligned (lfoSin + o);
        (cs * re - sn * im).store_aligned (lfoRe + o);
        (cs * im + sn * re).store_aligned (lfoIm + o);
    }
}
} // namespace orvolt
