#include "RhythmEngine.h"

#include "RhythmShapeBatches.h"

#include "core/dsp/TempoRule.h"
#include "core/dsp/Denormals.h"
#include "core/dsp/OnePole.h"
#include "core/dsp/RampRow.h"
#include "core/dsp/StereoLaws.h"

#include <algorithm>
#include <cmath>

namespace threnby
{
namespace
{
/** x limited to lo..hi; a NaN gives lo, so a bad value cannot reach the modulator. */
float limit (float x, float lo, float hi) noexcept
{
    return x >= lo ? (x <= hi ? x : hi) : lo;
}

struct Ramps
{
    float depth, shape, swing, phase;
};

/** frac, without the library's floor for the phases the engine reads, which are never negative:
    there truncation is the floor, and the difference is exact either way. */
float cycleFraction (double x) noexcept
{
    if (x >= 0.0 && x < 4.0e15)
        return (float) (x - (double) (long long) x);
    return frac (x);
}

/** The raw gains of one mode for a chunk of readings, as modeGains gives them sample by
    sample: the positions within the cycle are worked out in double, the curves four at a time. */
void chunkGains (int mode, const double* phases, int n, const Ramps& r, float minEdge, float* gainL, float* gainR,
                 float* pan) noexcept
{
    using orl::dsp::Float4;
    constexpr int padded = RhythmEngine::chunkSize + 4; // room for a last group of four, rows kept aligned
    alignas (16) float position[2][padded] {};
    for (int i = 0; i < n; ++i)
    {
        const auto phaseR = wrapPhase ((double) r.phase / 360.0 + phases[i]);
        if (mode == 3)
        {
            position[0][i] = (float) (wrapPhase (phases[i]) * 0.5);
            position[1][i] = (float) (wrapPhase (phaseR) * 0.5);
        }
        else
        {
            position[0][i] = cycleFraction (phases[i]);
            position[1][i] = cycleFraction (phaseR);
        }
    }

    alignas (16) float value[2][padded];
    // At a phase offset of 0 the right channel reads exactly what the left one does.
    const auto channelsAlike = r.phase == 0.0f;
    for (int c = 0; c < (channelsAlike ? 1 : 2); ++c)
        for (int i = 0; i < n; i += 4)
        {
            const auto t = Float4::load_aligned (position[c] + i);
            Float4 v;
            switch (mode)
            {
                case 2: v = batches::heartbeat (t, r.shape, r.swing); break;
                case 3:
                {
                    // Swing works on pairs of gates: the first of each pair takes the larger share.
                    const auto u = Float4 (2.0f) * batches::swingWarp (t, r.swing);
                    v = batches::stutterGate (u - xsimd::floor (u), r.shape, minEdge);
                    break;
                }
                default: v = batches::blendShape (batches::swingWarp (t, r.swing), r.shape); break;
            }
            v.store_aligned (value[c] + i);
        }

    if (channelsAlike)
        std::copy (value[0], value[0] + padded, value[1]);

    if (mode == 1)
    {
        // Equal-power pan scaled so that the centre gives unity on both sides.
        const Float4 quarterPi (0.7853982f), one (1.0f), two (2.0f), depth (r.depth);
        const auto c = Float4 (std::cos (0.7853982f));
        alignas (16) float l[padded], g[padded], m[padded];
        for (int i = 0; i < n; i += 4)
        {
            const auto mL = (two * Float4::load_aligned (value[0] + i) - one) * depth;
            (xsimd::cos ((mL + one) * quarterPi) / c).store_aligned (l + i);
            (xsimd::sin (((two * Float4::load_aligned (value[1] + i) - one) * depth + one) * quarterPi) / c)
                .store_aligned (g + i);
            mL.store_aligned (m + i);
        }
        std::copy (l, l + n, gainL);
        std::copy (g, g + n, gainR);
        std::copy (m, m + n, pan);
        return;
    }

    // Heart never closes fully.
    const auto d = mode == 2 ? r.depth * 0.937f : r.depth;
    for (int i = 0; i < n; ++i)
    {
        gainL[i] = 1.0f - (1.0f - value[0][i]) * d;
        gainR[i] = 1.0f - (1.0f - value[1][i]) * d;
    }
}

/** Moves one mode's smoothed gains toward its reading and applies that mode's law to the pair. */
void applyMode (int mode, double phase, const Ramps& r, float minEdge, float coefficient, float (&smoothed)[2],
                float left, float right, float mid, float side, float& outL, float& outR) noexcept
{
    const auto g = modeGains (mode, phase, r.depth, r.shape, r.swing, r.phase, minEdge);
    smoothed[0] += (g.gainL - smoothed[0]) * coefficient;
    smoothed[1] += (g.gainR - smoothed[1]) * coefficient;
    const auto gl = smoothed[0];
    const auto gr = smoothed[1];

    if (g.isPan)
    {
        // The side keeps most of its level while the mid is panned, so a stereo source stays wide.
        const auto k = 1.0f - std::abs (g.pan) * 0.5f;
        outL = gl * mid + k * side;
        outR = gr * mid - k * side;
    }
    else
    {
        outL = gl * left;
        outR = gr * right;
    }
}
} // namespace

void RhythmEngine::prepare (double newSampleRate)
{
    // A rate no host can run at leaves the engine unprepared: the audio passes untouched.
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
    {
        prepared = false;
        return;
    }

    sampleRate = newSampleRate;
    gainSmoothing = orl::dsp::oneMinusExp (-1.0 / (0.0005 * sampleRate));
    sideLowCoefficient = orl::dsp::onePoleCoefficient (150.0, sampleRate);
    modeFadeStep = (float) (1.0 / (0.03 * sampleRate));

    const auto slow = (int) std::floor (0.05 * sampleRate);
    const auto fast = (int) std::floor (0.02 * sampleRate);
    for (auto* ramp : { &depthRamp, &shapeRamp, &swingRamp, &phaseRamp })
        ramp->reset (slow);
    for (auto* ramp : { &widthRamp, &mixRamp, &outputRamp, &activeRamp })
        ramp->reset (fast);
    makeupRamp.reset ((int) std::floor (0.1 * sampleRate));

    prepared = true;
    reset();
}

void RhythmEngine::setParameters (const ParameterSnapshot& snapshot)
{
    settings = snapshot;
    // The mode indexes the per-mode gain state.
    settings.mode = std::clamp (snapshot.mode, 0, 3);

    depthRamp.setTargetValue (limit (snapshot.depth, 0.0f, 1.0f));
    shapeRamp.setTargetValue (limit (snapshot.shape, 0.0f, 1.0f));
    swingRamp.setTargetValue (limit (snapshot.swing, 0.0f, 0.75f));
    phaseRamp.setTargetValue (limit (snapshot.phaseDeg, 0.0f, 180.0f));
    widthRamp.setTargetValue (limit (snapshot.width, 0.0f, 2.0f));
    mixRamp.setTargetValue (limit (snapshot.mix, 0.0f, 1.0f));
    outputRamp.setTargetValue (snapshot.outputGain);
    activeRamp.setTargetValue (snapshot.bypass ? 0.0f : 1.0f);
}

void RhythmEngine::reset()
{
    for (auto* ramp : { &depthRamp, &shapeRamp, &swingRamp, &phaseRamp, &widthRamp, &mixRamp, &outputRamp,
                        &activeRamp })
        ramp->setCurrentAndTargetValue (ramp->getTargetValue());
    makeupRamp.setCurrentAndTargetValue (1.0f);

    lfoPhase = 0.0;
    currentMode = previousMode = settings.mode;
    modeFade = 0.0f;
    sideLowState = 0.0f;

    const Ramps r { depthRamp.getCurrentValue(), shapeRamp.getCurrentValue(), swingRamp.getCurrentValue(),
                    phaseRamp.getCurrentValue() };
    for (int mode = 0; mode < 4; ++mode)
    {
        const auto g = modeGains (mode, 0.0, r.depth, r.shape, r.swing, r.phase, 0.0f);
        smoothedGains[mode][0] = g.gainL;
        smoothedGains[mode][1] = g.gainR;
    }
    makeupRamp.setCurrentAndTargetValue (makeupGain (currentMode, r.depth, r.shape, r.swing, r.phase, 0.0f));
}

float RhythmEngine::cachedMakeupGain (int mode, float depth, float shape, float swing, float phaseDeg,
                                      float minEdge) noexcept
{
    const auto& a = makeupArguments;
    if (mode != a.mode || depth != a.depth || shape != a.shape || swing != a.swing || phaseDeg != a.phaseDeg
        || minEdge != a.minEdge)
    {
        makeupArguments = { mode, depth, shape, swing, phaseDeg, minEdge };
        makeupValue = makeupGain (mode, depth, shape, swing, phaseDeg, minEdge);
    }
    return makeupValue;
}

double RhythmEngine::currentRateHz (double hostTempo) const noexcept
{
    if (settings.sync)
        return orl::effectiveTempo (hostTempo) / 60.0 / orl::beatsPerDivision (settings.division);
    return (double) limit (settings.rateHz, 0.01f, 40.0f);
}

void RhythmEngine::process (juce::AudioBuffer<float>& buffer, const TransportInfo& transport)
{
    const auto numSamples = buffer.getNumSamples();
    if (! prepared || buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    const auto numChannels = std::min (buffer.getNumChannels(), 2);
    const auto bpm = orl::isUsableTempo (transport.bpm) ? transport.bpm : 0.0;
    const auto rate = currentRateHz (bpm);

    // One unit of phase is one division, so the modulator falls onto the host's grid at every
    // block, with pairs of divisions (for swing) counted from position 0. A position that is not
    // a finite number is ignored: the phase runs on.
    if (settings.sync && transport.isPlaying && transport.hasPpq && bpm > 0.0)
    {
        const auto position = transport.ppqPosition / orl::beatsPerDivision (settings.division);
        if (std::isfinite (position))
            lfoPhase = wrapPhase (position);
    }

    const auto increment = rate / sampleRate;
    const auto minEdge = (float) (rate * 0.0015); // gate edges of at least 1.5 ms

    auto* left = buffer.getWritePointer (0);
    auto* right = numChannels == 2 ? buffer.getWritePointer (1) : nullptr;
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto count = std::min (chunkSize, numSamples - start);
        processChunk (left + start, right != nullptr ? right + start : nullptr, numChannels, count, increment,
                      minEdge);
    }

    publishedPhase.exchange (lfoPhase);
    publishedRate.exchange (rate);
}

bool RhythmEngine::mixChunk (float* left, float* right, int numChannels, int n, double increment, const float* gainL,
                             const float* gainR, const float* pan, bool isPan) noexcept
{
    using orl::dsp::Float4;
    const auto* inR = numChannels == 2 ? right : left;

    // Finite inputs of sane size keep every value of the chain finite; anything else takes the
    // sample-by-sample path with its non-finite guard.
    const Float4 limit (1.0e30f);
    auto sane = xsimd::batch_bool<float, Float4::arch_type> (true);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        sane = sane && (xsimd::abs (Float4::load_unaligned (left + i)) < limit)
                    && (xsimd::abs (Float4::load_unaligned (inR + i)) < limit); // false for a NaN
    if (! xsimd::all (sane))
        return false;
    for (; i < n; ++i)
        if (! (std::abs (left[i]) < 1.0e30f && std::abs (inR[i]) < 1.0e30f))
            return false;

    // The recurrences sample by sample: the gain smoothing, then the side split; the ramps'
    // values into rows. Everything else four samples at a time.
    constexpr int padded = chunkSize + 4;
    alignas (16) float wetL[padded] {}, wetR[padded] {}, makeup[padded] {}, widths[padded] {}, sideLow[padded] {},
        mixes[padded] {}, outs[padded] {}, actives[padded] {}, dryL[padded] {}, dryR[padded] {};
    auto& smoothed = smoothedGains[currentMode];
    auto g0 = smoothed[0], g1 = smoothed[1];
    for (int k = 0; k < n; ++k)
    {
        const auto L = left[k];
        const auto R = inR[k];
        dryL[k] = L;
        dryR[k] = R;
        g0 += (gainL[k] - g0) * gainSmoothing;
        g1 += (gainR[k] - g1) * gainSmoothing;
        if (isPan)
        {
            // The side keeps most of its level while the mid is panned, so a stereo source stays wide.
            const auto mid = (L + R) * 0.5f;
            const auto side = (L - R) * 0.5f;
            const auto keep = 1.0f - std::abs (pan[k]) * 0.5f;
            wetL[k] = g0 * mid + keep * side;
            wetR[k] = g1 * mid - keep * side;
        }
        else
        {
            wetL[k] = g0 * L;
            wetR[k] = g1 * R;
        }
    }
    for (auto [ramp, row] : { std::pair { &makeupRamp, makeup }, std::pair { &widthRamp, widths },
                              std::pair { &mixRamp, mixes }, std::pair { &outputRamp, outs },
                              std::pair { &activeRamp, actives } })
        orl::dsp::fillRampRow (*ramp, row, n);
    smoothed[0] = g0;
    smoothed[1] = g1;

    auto low = sideLowState;
    for (int k = 0; k < n; ++k)
    {
        const auto s2 = (wetL[k] * makeup[k] - wetR[k] * makeup[k]) * 0.5f;
        low += (s2 - low) * sideLowCoefficient;
        sideLow[k] = low;
    }
    sideLowState = low;

    for (int k = 0; k < n; k += 4)
    {
        const auto m = Float4::load_aligned (makeup + k);
        auto wl = Float4::load_aligned (wetL + k) * m;
        auto wr = Float4::load_aligned (wetR + k) * m;

        // Width: below 1 the whole side is scaled; above 1 only the side above 150 Hz is widened,
        // and both channels come down by norm to keep the loudness.
        const auto wv = Float4::load_aligned (widths + k);
        const auto narrowing = wv <= Float4 (1.0f);
        const auto e = xsimd::select (narrowing, xsimd::max (wv, Float4 (0.0f)),
                                      Float4 (1.0f) + (xsimd::min (wv, Float4 (2.0f)) - Float4 (1.0f)) * Float4 (0.4f));
        const auto m2 = (wl + wr) * Float4 (0.5f);
        const auto s2 = (wl - wr) * Float4 (0.5f);
        const auto lowSide = Float4::load_aligned (sideLow + k);
        const auto sideOut = xsimd::min (e, Float4 (1.0f)) * lowSide + e * (s2 - lowSide);
        const auto norm = xsimd::select (e <= Float4 (1.0f), Float4 (1.0f),
                                         Float4 (1.0f) / xsimd::sqrt (xsimd::sqrt ((e * e + Float4 (1.0f)) * Float4 (0.5f))));
        const auto unchanged = wv == Float4 (1.0f);
        wl = xsimd::select (unchanged, wl, (m2 + sideOut) * norm);
        wr = xsimd::select (unchanged, wr, (m2 - sideOut) * norm);

        // The output gain leaves the bypassed dry part alone.
        const auto mixv = Float4::load_aligned (mixes + k);
        const auto out = Float4::load_aligned (outs + k);
        const auto act = Float4::load_aligned (actives + k);
        const auto L = Float4::load_aligned (dryL + k);
        const auto R = Float4::load_aligned (dryR + k);
        const Float4 one (1.0f);
        ((( one - mixv) * L + mixv * wl) * out * act + (one - act) * L).store_aligned (wetL + k);
        (((one - mixv) * R + mixv * wr) * out * act + (one - act) * R).store_aligned (wetR + k);
    }

    for (int k = 0; k < n; ++k)
    {
        if (numChannels == 2)
        {
            left[k] = wetL[k];
            right[k] = wetR[k];
        }
        else
        {
            left[k] = (wetL[k] + wetR[k]) * 0.5f;
        }
        lfoPhase += increment;
        if (lfoPhase >= 2.0)
            lfoPhase -= 2.0;
    }

    sideLowState = orl::dsp::flushDenormal (sideLowState);
    return true;
}

void RhythmEngine::processChunk (float* left, float* right, int numChannels, int numSamples, double increment,
                                 float minEdge) noexcept
{
    if (settings.mode != currentMode)
    {
        // A change inside a running fade drops the older mode at once.
        previousMode = currentMode;
        currentMode = settings.mode;
        modeFade = 1.0f;
        const auto g = modeGains (currentMode, lfoPhase, depthRamp.getCurrentValue(), shapeRamp.getCurrentValue(),
                                  swingRamp.getCurrentValue(), phaseRamp.getCurrentValue(), minEdge);
        smoothedGains[currentMode][0] = g.gainL;
        smoothedGains[currentMode][1] = g.gainR;
    }

    const Ramps r { depthRamp.skip (numSamples), shapeRamp.skip (numSamples), swingRamp.skip (numSamples),
                    phaseRamp.skip (numSamples) };
    makeupRamp.setTargetValue (cachedMakeupGain (currentMode, r.depth, r.shape, r.swing, r.phase, minEdge));

    // The gains are smoothed over 0.5 ms, so the modulator is read that far ahead.
    const auto lookAhead = increment * 0.0005 * sampleRate;

    // Outside a mode change the chunk's modulator readings are worked out ahead, four at a time.
    const auto ahead = modeFade <= 0.0f;
    alignas (16) float gainL[chunkSize], gainR[chunkSize], pan[chunkSize];
    if (ahead)
    {
        double phases[chunkSize];
        auto phase = lfoPhase;
        for (int i = 0; i < numSamples; ++i)
        {
            phases[i] = phase + lookAhead;
            phase += increment;
            if (phase >= 2.0)
                phase -= 2.0;
        }
        chunkGains (currentMode, phases, numSamples, r, minEdge, gainL, gainR, pan);
    }
    const auto isPan = currentMode == 1;
    auto& smoothed = smoothedGains[currentMode];

    if (ahead && mixChunk (left, right, numChannels, numSamples, increment, gainL, gainR, pan, isPan))
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto L = left[i];
        const auto R = numChannels == 2 ? right[i] : L;
        const auto mid = (L + R) * 0.5f;
        const auto side = (L - R) * 0.5f;
        const auto readPhase = lfoPhase + lookAhead;

        float wetL, wetR;
        if (ahead)
        {
            smoothed[0] += (gainL[i] - smoothed[0]) * gainSmoothing;
            smoothed[1] += (gainR[i] - smoothed[1]) * gainSmoothing;
            if (isPan)
            {
                const auto k = 1.0f - std::abs (pan[i]) * 0.5f;
                wetL = smoothed[0] * mid + k * side;
                wetR = smoothed[1] * mid - k * side;
            }
            else
            {
                wetL = smoothed[0] * L;
                wetR = smoothed[1] * R;
            }
        }
        else
        {
            applyMode (currentMode, readPhase, r, minEdge, gainSmoothing, smoothedGains[currentMode], L, R, mid,
                       side, wetL, wetR);
        }
        if (modeFade > 0.0f)
        {
            float oldL, oldR;
            applyMode (previousMode, readPhase, r, minEdge, gainSmoothing, smoothedGains[previousMode], L, R, mid,
                       side, oldL, oldR);
            wetL += (oldL - wetL) * modeFade;
            wetR += (oldR - wetR) * modeFade;
            modeFade = std::max (modeFade - modeFadeStep, 0.0f);
        }

        const auto makeup = makeupRamp.getNextValue();
        wetL *= makeup;
        wetR *= makeup;

        // Width: below 1 the whole side is scaled; above 1 only the side above 150 Hz is widened,
        // and both channels come down by norm to keep the loudness.
        const auto wv = widthRamp.getNextValue();
        const auto e = orl::dsp::effectiveWidth (wv);
        const auto m2 = (wetL + wetR) * 0.5f;
        const auto s2 = (wetL - wetR) * 0.5f;
        sideLowState += (s2 - sideLowState) * sideLowCoefficient;
        if (wv != 1.0f)
        {
            const auto sideOut = std::min (e, 1.0f) * sideLowState + e * (s2 - sideLowState);
            if (e != normWidth)
            {
                normWidth = e;
                normValue = e <= 1.0f ? 1.0f : 1.0f / std::sqrt (std::sqrt ((e * e + 1.0f) * 0.5f));
            }
            const auto norm = normValue;
            wetL = (m2 + sideOut) * norm;
            wetR = (m2 - sideOut) * norm;
        }

        // The output gain leaves the bypassed dry part alone.
        const auto mixv = mixRamp.getNextValue();
        const auto out = outputRamp.getNextValue();
        const auto act = activeRamp.getNextValue();
        auto yL = ((1.0f - mixv) * L + mixv * wetL) * out * act + (1.0f - act) * L;
        auto yR = ((1.0f - mixv) * R + mixv * wetR) * out * act + (1.0f - act) * R;

        if (! std::isfinite (yL) || ! std::isfinite (yR))
        {
            // The dry pair stands in; a bad input sample itself becomes silence, and a side
            // filter that took the bad value starts again, or every later pair would fail too.
            yL = std::isfinite (L) ? L : 0.0f;
            yR = std::isfinite (R) ? R : 0.0f;
            if (! std::isfinite (sideLowState))
                sideLowState = 0.0f;
        }

        if (numChannels == 2)
        {
            left[i] = yL;
            right[i] = yR;
        }
        else
        {
            left[i] = (yL + yR) * 0.5f;
        }

        lfoPhase += increment;
        if (lfoPhase >= 2.0)
            lfoPhase -= 2.0;
    }

    // Flushes denormals, and a state that a bad sample left behind while the width stage was
    // skipped (at exactly 100 % no output depends on it).
    sideLowState = std::isfinite (sideLowState) ? orl::dsp::flushDenormal (sideLowState) : 0.0f;
}
} // namespace threnby
