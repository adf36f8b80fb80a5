/*
 * Turns a stereo input sample into early reflections plus a feedback-delay tail, and derives every
 * coefficient that needs. Control runs from slow to fast: allocation calls configuration and then
 * clearing, updateCoefficients turns the live controls into gains, and processSample only reads
 * the results. Configuration needs the sample rate, clearing needs the configured delays, and on a
 * fresh tank the line gains are zero, so the tail stays silent until updateCoefficients has run.
 * Filter memories, line contents and oscillator phases carry over from sample to sample, and
 * configuring alone does not reset them.
 */
#include "ReverbTank.h"

#include "core/dsp/Denormals.h"
#include "core/dsp/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace orvolt
{
namespace
{
using orl::dsp::twoPi;
constexpr float hadamardScale = 0.35355338f; // 1 / sqrt 8

// How the left and right inputs enter the eight lines: Hadamard columns 1 and 2.
constexpr float leftInputSign[8] = { 1, -1, 1, -1, 1, -1, 1, -1 };
constexpr float rightInputSign[8] = { 1, 1, -1, -1, 1, 1, -1, -1 };

} // namespace

// Rounds up and adds eight samples of margin, so fractional reads near the longest delay stay
// inside the line: 25 ms at 48 kHz gives 1200 + 8 = 1208.
int ReverbTank::maxDelaySamples (double ms) const noexcept
{
    return (int) std::ceil (ms * 0.001 * sampleRate) + 8;
}

float ReverbTank::nextRandom (std::uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
    // rounds up to 1.
    return (float) (state >> 8) * (1.0f / 16777216.0f);
}

// Three butterfly passes pair entries 1, 2 and 4 apart, and one final scale keeps the energy
// unchanged: a lone 1 in x[0] leaves 0.35355 in all eight entries. Because the mix itself adds no
// energy, the decay is left to the per-line gains.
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
    probeCos = (float) std::cos (1000.0 * juce::MathConstants<double>::pi / sampleRate);
    probeSin = (float) -std::sin (1000.0 * juce::MathConstants<double>::pi / sampleRate);

    for (auto& line : lines)
        line.resize (maxDelaySamples (maxLineDelayMs()));

    auto sizeAllpass = [] (AllpassDelay& allpass, int n)
    {
        allpass.line.resize (std::max (n, 1));
        allpass.setDelay (n);
    };

    for (auto& allpass : loopAllpass)
        sizeAllpass (allpass, maxDelaySamples (25.0));
    for (auto& chain : diffusers)
        for (auto& stage : chain)
            sizeAllpass (stage, maxDelaySamples (30.0));

    // The input all-passes keep these delays (margin included) whatever the voicing.
    const double inputAllpassMs[2] = { 1.7, 2.3 };
    for (int ch = 0; ch < 2; ++ch)
    {
        earlyLines[ch].resize (maxDelaySamples (maxEarlyReflectionMs()));
        sizeAllpass (inputAllpass[ch], maxDelaySamples (inputAllpassMs[ch]));
    }

    // Keeps the mode already chosen but recomputes its delays for the new rate. It must come
    // before clear, which reads baseDelay.
    configure (mode);
    clear();
}

void ReverbTank::configure (int newMode)
{
    mode = newMode;
    voicing = &voicingFor (newMode);
    const auto& v = *voicing;

    for (int i = 0; i < 8; ++i)
    {
        baseDelay[i] = (float) (v.lineMs[i] * 0.001 * sampleRate);
        // Rounded to whole samples, and kept so that updateCoefficients counts the same delay in
        // the loop length as the all-pass really adds.
        loopAllpassDelay[i] = std::round ((float) (v.loopAllpassMs[i] * 0.001 * sampleRate));
        loopAllpass[i].setDelay ((int) loopAllpassDelay[i]);

        // Spreads the eight rates from 0.63 to 1.379 times the voicing's rate, so the lines do not
        // sway in step.
        const auto rateHz = (0.63f + 0.107f * (float) i) * v.modRateHz;
        const auto w = rateHz * twoPi / sampleRate;
        lfoCos[i] = (float) std::cos (w);
        lfoSin[i] = (float) std::sin (w);
    }

    for (int k = 0; k < 6; ++k)
    {
        // Stages beyond diffuserCount get a 1 ms placeholder; processSample never runs them.
        const auto ms = k < v.diffuserCount ? v.diffuserMs[k] : 1.0f;
        diffusers[0][k].setDelay ((int) std::round ((float) (ms * 0.001 * sampleRate)));
        // The right chain is 8.3 % longer so the two sides smear differently: 10 ms at 48 kHz is
        // 480 samples on the left and 520 on the right.
        diffusers[1][k].setDelay ((int) std::round ((float) ((ms * 1.083f) * 0.001 * sampleRate)));
    }

    modDepth = (float) (v.modDepthMs * 0.001 * sampleRate);

    // RBJ high-pass, Q = 1 / sqrt 2.
    const double fc = v.lowCutHz < 1.0f ? 1.0 : std::min (0.45 * sampleRate, (double) v.lowCutHz);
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
    // The tap arrays hold 16 entries per channel, so a larger count is cut here.
    earlyTapCount = std::min ((int) v.earlyCount, 16);
    const auto n = (float) earlyTapCount;

    for (int ch = 0; ch < 2; ++ch)
    {
        // Unsigned arithmetic wraps, so any seed is valid; the channel term gives left and right
        // different patterns. The three draws per tap must keep their order, or every later tap
        // changes.
        auto state = (std::uint32_t) ch * 7919u - (std::uint32_t) v.earlySeed * 1640531535u;
        auto sum = 0.0f;

        for (int j = 0; j < earlyTapCount; ++j)
        {
            const auto r1 = nextRandom (state);
            // Each tap moves at most 0.4 of a slot from its slot's centre. With eight taps, tap 0
            // lands in 0.1/8 to 0.9/8 and tap 1 in 1.1/8 to 1.9/8, so they never swap places.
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

        // Scales each channel's taps to unit energy, so the tap count and decay shape change the
        // pattern and not its level. With no taps the sum is zero and the division is skipped.
        const auto normalise = sum > 0.0f ? 1.0f / std::sqrt (sum) : 0.0f;
        for (int j = 0; j < earlyTapCount; ++j)
            earlyGain[ch][j] *= normalise;
    }

    earlyOutput = v.earlyLevel;
}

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
        previousDelay[i] = baseDelay[i] * voicing->sizeMin;
        // Starts the oscillators an eighth of a turn apart, so the line delays are not all pushed
        // the same way at once.
        lfoRe[i] = std::cos ((float) i * orl::dsp::twoPiFloat * 0.125f);
        lfoIm[i] = std::sin ((float) i * orl::dsp::twoPiFloat * 0.125f);
    }
}

void ReverbTank::updateCoefficients (float decay, float darkness, float diffusion, float size) noexcept
{
    const auto& v = *voicing;
    const auto fs = sampleRate;
    const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size;
    const auto tm = std::max (decay, 0.05f);

    auto clampHz = [fs] (double f) { return f < 1.0 ? 1.0 : std::min (0.45 * fs, f); };
    auto onePoleCoefficient = [&] (double f) { return orl::dsp::onePoleCoefficient (clampHz (f), fs); };

    // Darkness 0, 0.5 and 1 give 7000, 3500 and 1750 Hz before the voicing's scale.
    const double fd = std::pow (0.25, (double) darkness) * 7000.0 * (double) v.dampingScale;
    dampCoefficient = onePoleCoefficient (fd);
    crossCoefficient = onePoleCoefficient ((double) v.crossoverHz);

    // Ratio of high-frequency to mid decay time. It is held to 0.03..1, so highs never outlast the
    // mids and the division by h below stays finite.
    auto h = (0.55f - 0.45f * darkness) * v.highDecayScale;
    h = h < 0.03f ? 0.03f : std::min (1.0f, h);

    const auto k = -6.9077554f / (float) fs; // -ln 1000 per sample

    // The loop filters' responses at 500 Hz, where the decay is calibrated.
    using Complex = std::complex<float>;
    // Both one-pole filters are evaluated at this point with the same recursion that processSample
    // runs; a change to the filters there must be repeated in h1, h2 and hd.
    const Complex z (probeCos, probeSin);
    const Complex h1 = dampCoefficient / (1.0f - (1.0f - dampCoefficient) * z);
    const Complex h2 = crossCoefficient / (1.0f - (1.0f - crossCoefficient) * z);

    auto loopSum = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        // The time for one trip round the loop includes the all-pass delay, which size does not
        // scale.
        const auto loop = scale * baseDelay[i] + loopAllpassDelay[i];
        loopSum += loop;
        const auto a = loop * k;
        // Extra loss per trip for the highs, relative to the mid decay. For a 4800-sample loop at
        // 48 kHz, a 2 s decay and h = 0.5, it is exp(-0.345) = 0.708. A lowDecayRatio above 1
        // makes lowGain exceed 1 in the same way.
        highGain[i] = std::exp (a * (1.0f / (h * tm) - 1.0f / tm));
        lowGain[i] = std::exp (a * (1.0f / (tm * v.lowDecayRatio) - 1.0f / tm));
        const auto raw = std::exp (a / tm);
        const auto hd = (h1 + highGain[i] * (1.0f - h1)) * ((1.0f - h2) + lowGain[i] * h2);
        // The raw gain loses 60 dB in tm seconds; the same loop gives 0.708, or 3 dB per trip.
        // Dividing by the filters' magnitude cancels their loss at the calibration frequency. The
        // 0.5 floor limits that boost to double, and the cap holds the gain below one.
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
    const auto g = std::exp (meanLoop * k / tm);
    // With a mean loop gain of 0.708 the factor is 0.499^0.4 = 0.76, and at 0.95 it is about 0.39.
    // The floor keeps the level above zero for extremely long decays.
    lateLevel = std::pow (std::max (1.0f - g * g, 1.0e-6f), 0.4f) * v.lateGain;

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
        // A squared length of 1.02 gives f = 0.99 and ends near 0.9997.
        const auto f = 1.5f - (lfoRe[i] * lfoRe[i] + lfoIm[i] * lfoIm[i]) * 0.5f;
        lfoRe[i] *= f;
        lfoIm[i] *= f;
    }
}

void ReverbTank::processSample (float inL, float inR, float size, float& outL, float& outR) noexcept
{
    const auto& v = *voicing;
    const auto scale = v.sizeMin + (v.sizeMax - v.sizeMin) * size;

    const auto u = tone[0].process (lowCut[0].process (inL));
    const auto w = tone[1].process (lowCut[1].process (inR));

    // Reflections read both early lines before either is written.
    float e[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        auto sum = 0.0f;
        for (int j = 0; j < earlyTapCount; ++j)
            sum += earlyGain[ch][j] * earlyLines[earlySource[ch][j]].readLinear (scale * earlyDelay[ch][j]);
        e[ch] = sum;
    }

    earlyLines[0].push (u);
    const auto eL = inputAllpass[0].process (earlyTone[0].process (e[0]), inputAllpassCoefficient);
    earlyLines[1].push (w);
    const auto eR = inputAllpass[1].process (earlyTone[1].process (e[1]), inputAllpassCoefficient);

    auto uD = u;
    auto wD = w;
    for (int k = 0; k < v.diffuserCount; ++k)
        uD = diffusers[0][k].process (uD, diffuserCoefficient);
    for (int k = 0; k < v.diffuserCount; ++k)
        wD = diffusers[1][k].process (wD, diffuserCoefficient);

    float p[8], x[8];
    for (int i = 0; i < 8; ++i)
    {
        const auto d = scale * baseDelay[i] + modDepth * lfoIm[i];
        auto y = lines[i].readLagrange (d);

        // A growing delay reads the line more slowly; this keeps it from gaining level.
        const auto c = std::clamp (d - previousDelay[i], 0.0f, 0.25f);
        // A delay that grows by 0.1 sample scales the output by 0.95. The clamp stops at 0.875, so
        // a sudden jump in size cannot mute the line, and a shrinking delay is left alone.
        y = y * (1.0f - 0.5f * c);
        previousDelay[i] = d;

        dampState[i] += (y - dampState[i]) * dampCoefficient;
        // Splits the signal at the damping frequency and scales only the part above it; the next
        // two lines do the same for the part below the crossover.
        const auto y1 = dampState[i] + highGain[i] * (y - dampState[i]);
        crossState[i] += (y1 - crossState[i]) * crossCoefficient;
        p[i] = (y1 - crossState[i]) + lowGain[i] * crossState[i];

        x[i] = loopAllpass[i].process (lineGain[i] * p[i], loopAllpassCoefficient);
    }

    // Late taps from Hadamard rows 6 and 5, before the feedback gain.
    const auto a = p[0] + p[1] - p[2] - p[3] - p[4] - p[5] + p[6] + p[7];
    const auto b = p[0] - p[1] + p[2] - p[3] - p[4] + p[5] - p[6] + p[7];

    hadamard8 (x);

    // Written only after all eight lines have been read and mixed, since every line's input
    // depends on every output. The two sign patterns are orthogonal, so left and right enter the
    // loop without cancelling each other.
    for (int k = 0; k < 8; ++k)
        lines[k].push ((leftInputSign[k] * uD + rightInputSign[k] * wD) * hadamardScale + x[k]);

    for (int i = 0; i < 8; ++i)
    {
        // Both old values are saved first, because the second product would otherwise use the
        // already rotated lfoRe. One rotation per sample replaces a sine call per line.
        const auto re = lfoRe[i];
        const auto im = lfoIm[i];
        lfoRe[i] = lfoCos[i] * re - lfoSin[i] * im;
        lfoIm[i] = lfoCos[i] * im + lfoSin[i] * re;
    }

    const auto l = earlyOutput * eL + lateLevel * hadamardScale * b;
    const auto r = earlyOutput * eR + lateLevel * hadamardScale * a;
    const auto m = (l + r) * 0.5f;
    // Width acts on the reflections and the late tail together: 0 gives mono and 1 leaves both
    // channels as they were.
    const auto s = (l - r) * 0.5f * v.tailWidth;
    outL = s + m;
    outR = m - s;
}
} // namespace orvolt
