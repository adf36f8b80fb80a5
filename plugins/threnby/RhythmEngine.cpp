#include "RhythmEngine.h"

#include "RhythmChunkGains.h"

#include "dsp/TempoRule.h"
#include "dsp/Denormals.h"
#include "dsp/Float4.h"
#include "dsp/OnePole.h"
#include "dsp/RampRow.h"
#include "dsp/StereoLaws.h"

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

// Rows of a chunk with room for a last group of four, kept aligned.
constexpr int padded = RhythmEngine::chunkSize + 4;

/** A mode's law on one input pair with its smoothed gains: Tide pans the mid, the side keeping
    most of its level so that a stereo source stays wide; the others scale each channel. */
void applyGains (bool isPan, float pan, float gl, float gr, float left, float right, float& outL, float& outR) noexcept
{
    if (isPan)
    {
        const auto mid = (left + right) * 0.5f;
        const auto side = (left - right) * 0.5f;
        const auto keep = 1.0f - std::abs (pan) * 0.5f;
        outL = gl * mid + keep * side;
        outR = gr * mid - keep * side;
    }
    else
    {
        outL = gl * left;
        outR = gr * right;
    }
}

/** Finite inputs of sane size keep every value of the chain finite. */
bool inputsAreSane (const float* left, const float* right, int n) noexcept
{
    using orl::dsp::Float4;
    const Float4 limit (1.0e30f);
    auto sane = xsimd::batch_bool<float, Float4::arch_type> (true);
    int i = 0;
    for (; i + 4 <= n; i += 4)
        sane = sane && (xsimd::abs (Float4::load_unaligned (left + i)) < limit)
            && (xsimd::abs (Float4::load_unaligned (right + i)) < limit); // false for a NaN
    if (! xsimd::all (sane))
        return false;
    for (; i < n; ++i)
        if (! (std::abs (left[i]) < 1.0e30f && std::abs (right[i]) < 1.0e30f))
            return false;
    return true;
}
} // namespace

struct RhythmEngine::Readings
{
    alignas (16) float gainL[chunkSize];
    alignas (16) float gainR[chunkSize];
    alignas (16) float pan[chunkSize];
};

struct RhythmEngine::ChunkRows
{
    alignas (16) float wetL[padded] {};
    alignas (16) float wetR[padded] {};
    alignas (16) float makeup[padded] {};
    alignas (16) float widths[padded] {};
    alignas (16) float sideLow[padded] {};
    alignas (16) float mixes[padded] {};
    alignas (16) float outs[padded] {};
    alignas (16) float actives[padded] {};
    alignas (16) float dryL[padded] {};
    alignas (16) float dryR[padded] {};
};

double modulatorRateHz (const ParameterSnapshot& settings, double hostTempo) noexcept
{
    if (settings.sync)
        return orl::effectiveTempo (hostTempo) / 60.0 / orl::beatsPerDivision (settings.division);
    return (double) limit (settings.rateHz, 0.01f, 40.0f);
}

float minimumGateEdge (double rateHz) noexcept
{
    return (float) (rateHz * 0.0015);
}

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
    settings.mode = std::clamp (snapshot.mode, 0, numModes - 1);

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

    const SlowValues v { depthRamp.getCurrentValue(), shapeRamp.getCurrentValue(), swingRamp.getCurrentValue(),
                         phaseRamp.getCurrentValue() };
    for (int mode = 0; mode < numModes; ++mode)
    {
        const auto g = modeGains (mode, 0.0, v.depth, v.shape, v.swing, v.phaseDeg, 0.0f);
        smoothedGains[mode][0] = g.gainL;
        smoothedGains[mode][1] = g.gainR;
    }
    makeupRamp.setCurrentAndTargetValue (makeupGain (currentMode, v.depth, v.shape, v.swing, v.phaseDeg, 0.0f));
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
    return modulatorRateHz (settings, hostTempo);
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
    const auto minEdge = minimumGateEdge (rate);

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

void RhythmEngine::processChunk (float* left, float* right, int numChannels, int numSamples, double increment,
                                 float minEdge) noexcept
{
    if (settings.mode != currentMode)
        startModeChange (minEdge);

    const auto v = advanceSlowRamps (numSamples, minEdge);

    // The gains are smoothed over 0.5 ms, so the modulator is read that far ahead.
    const auto lookAhead = increment * 0.0005 * sampleRate;

    if (modeFade > 0.0f)
    {
        mixBySample (left, right, numChannels, numSamples, increment, lookAhead, v, minEdge, nullptr);
        return;
    }

    // Outside a mode change the chunk's modulator readings are worked out ahead, four at a time.
    Readings readings;
    readAhead (readings, numSamples, increment, lookAhead, v, minEdge);
    if (! mixChunk (left, right, numChannels, numSamples, increment, readings))
        mixBySample (left, right, numChannels, numSamples, increment, lookAhead, v, minEdge, &readings);
}

void RhythmEngine::startModeChange (float minEdge) noexcept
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

RhythmEngine::SlowValues RhythmEngine::advanceSlowRamps (int numSamples, float minEdge) noexcept
{
    const SlowValues v { depthRamp.skip (numSamples), shapeRamp.skip (numSamples), swingRamp.skip (numSamples),
                         phaseRamp.skip (numSamples) };
    makeupRamp.setTargetValue (cachedMakeupGain (currentMode, v.depth, v.shape, v.swing, v.phaseDeg, minEdge));
    return v;
}

void RhythmEngine::readAhead (Readings& readings, int numSamples, double increment, double lookAhead,
                              const SlowValues& v, float minEdge) const noexcept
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
    chunkModeGains (currentMode, phases, numSamples, v, minEdge, readings.gainL, readings.gainR, readings.pan);
}

bool RhythmEngine::mixChunk (float* left, float* right, int numChannels, int n, double increment,
                             const Readings& readings) noexcept
{
    const auto* inR = numChannels == 2 ? right : left;
    // Anything but finite inputs of sane size takes the sample-by-sample path with its guard.
    if (! inputsAreSane (left, inR, n))
        return false;

    // The recurrences sample by sample, the ramps' values into rows, everything else four
    // samples at a time.
    ChunkRows rows;
    smoothRows (left, inR, n, readings, rows);
    rampRows (rows, n);
    sideLowRows (rows, n);
    widthAndMixRows (rows, n);
    writeRows (left, right, numChannels, n, increment, rows);

    sideLowState = orl::dsp::flushDenormal (sideLowState);
    return true;
}

void RhythmEngine::smoothRows (const float* left, const float* inR, int n, const Readings& readings,
                               ChunkRows& rows) noexcept
{
    const auto isPan = currentMode == tide;
    auto& smoothed = smoothedGains[currentMode];
    auto g0 = smoothed[0], g1 = smoothed[1];
    for (int k = 0; k < n; ++k)
    {
        const auto L = left[k];
        const auto R = inR[k];
        rows.dryL[k] = L;
        rows.dryR[k] = R;
        g0 += (readings.gainL[k] - g0) * gainSmoothing;
        g1 += (readings.gainR[k] - g1) * gainSmoothing;
        applyGains (isPan, isPan ? readings.pan[k] : 0.0f, g0, g1, L, R, rows.wetL[k], rows.wetR[k]);
    }
    smoothed[0] = g0;
    smoothed[1] = g1;
}

void RhythmEngine::rampRows (ChunkRows& rows, int n) noexcept
{
    for (auto [ramp, row] : { std::pair { &makeupRamp, rows.makeup }, std::pair { &widthRamp, rows.widths },
                              std::pair { &mixRamp, rows.mixes }, std::pair { &outputRamp, rows.outs },
                              std::pair { &activeRamp, rows.actives } })
        orl::dsp::fillRampRow (*ramp, row, n);
}

void RhythmEngine::sideLowRows (ChunkRows& rows, int n) noexcept
{
    auto low = sideLowState;
    for (int k = 0; k < n; ++k)
    {
        const auto s2 = (rows.wetL[k] * rows.makeup[k] - rows.wetR[k] * rows.makeup[k]) * 0.5f;
        low += (s2 - low) * sideLowCoefficient;
        rows.sideLow[k] = low;
    }
    sideLowState = low;
}

void RhythmEngine::widthAndMixRows (ChunkRows& rows, int n) noexcept
{
    using orl::dsp::Float4;
    for (int k = 0; k < n; k += 4)
    {
        const auto m = Float4::load_aligned (rows.makeup + k);
        auto wl = Float4::load_aligned (rows.wetL + k) * m;
        auto wr = Float4::load_aligned (rows.wetR + k) * m;

        // Width: below 1 the whole side is scaled; above 1 only the side above 150 Hz is widened,
        // and both channels come down by norm to keep the loudness.
        const auto wv = Float4::load_aligned (rows.widths + k);
        const auto narrowing = wv <= Float4 (1.0f);
        const auto e = xsimd::select (narrowing, xsimd::max (wv, Float4 (0.0f)),
                                      Float4 (1.0f) + (xsimd::min (wv, Float4 (2.0f)) - Float4 (1.0f)) * Float4 (0.4f));
        const auto m2 = (wl + wr) * Float4 (0.5f);
        const auto s2 = (wl - wr) * Float4 (0.5f);
        const auto lowSide = Float4::load_aligned (rows.sideLow + k);
        const auto sideOut = xsimd::min (e, Float4 (1.0f)) * lowSide + e * (s2 - lowSide);
        const auto norm = xsimd::select (e <= Float4 (1.0f), Float4 (1.0f),
                                         Float4 (1.0f) / xsimd::sqrt (xsimd::sqrt ((e * e + Float4 (1.0f)) * Float4 (0.5f))));
        const auto unchanged = wv == Float4 (1.0f);
        wl = xsimd::select (unchanged, wl, (m2 + sideOut) * norm);
        wr = xsimd::select (unchanged, wr, (m2 - sideOut) * norm);

        // The output gain leaves the bypassed dry part alone.
        const auto mixv = Float4::load_aligned (rows.mixes + k);
        const auto out = Float4::load_aligned (rows.outs + k);
        const auto act = Float4::load_aligned (rows.actives + k);
        const auto L = Float4::load_aligned (rows.dryL + k);
        const auto R = Float4::load_aligned (rows.dryR + k);
        const Float4 one (1.0f);
        (((one - mixv) * L + mixv * wl) * out * act + (one - act) * L).store_aligned (rows.wetL + k);
        (((one - mixv) * R + mixv * wr) * out * act + (one - act) * R).store_aligned (rows.wetR + k);
    }
}

void RhythmEngine::writeRows (float* left, float* right, int numChannels, int n, double increment,
                              const ChunkRows& rows) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        if (numChannels == 2)
        {
            left[k] = rows.wetL[k];
            right[k] = rows.wetR[k];
        }
        else
        {
            left[k] = (rows.wetL[k] + rows.wetR[k]) * 0.5f;
        }
        advancePhase (increment);
    }
}

void RhythmEngine::mixBySample (float* left, float* right, int numChannels, int numSamples, double increment,
                                double lookAhead, const SlowValues& v, float minEdge,
                                const Readings* readings) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto L = left[i];
        const auto R = numChannels == 2 ? right[i] : L;
        const auto readPhase = lfoPhase + lookAhead;

        auto wet = readings != nullptr ? smoothReading (*readings, i, L, R)
                                       : modulateAt (currentMode, readPhase, v, minEdge, L, R);
        if (modeFade > 0.0f)
            wet = fadeFromPreviousMode (wet, readPhase, v, minEdge, L, R);

        const auto makeup = makeupRamp.getNextValue();
        wet.left *= makeup;
        wet.right *= makeup;

        const auto y = guardNonFinite (mixOutput (widen (wet), L, R), L, R);
        if (numChannels == 2)
        {
            left[i] = y.left;
            right[i] = y.right;
        }
        else
        {
            left[i] = (y.left + y.right) * 0.5f;
        }
        advancePhase (increment);
    }

    // Flushes denormals, and a state that a bad sample left behind while the width stage was
    // skipped (at exactly 100 % no output depends on it).
    sideLowState = std::isfinite (sideLowState) ? orl::dsp::flushDenormal (sideLowState) : 0.0f;
}

RhythmEngine::Pair RhythmEngine::smoothReading (const Readings& readings, int i, float left, float right) noexcept
{
    const auto isPan = currentMode == tide;
    auto& smoothed = smoothedGains[currentMode];
    smoothed[0] += (readings.gainL[i] - smoothed[0]) * gainSmoothing;
    smoothed[1] += (readings.gainR[i] - smoothed[1]) * gainSmoothing;
    Pair wet;
    applyGains (isPan, isPan ? readings.pan[i] : 0.0f, smoothed[0], smoothed[1], left, right, wet.left, wet.right);
    return wet;
}

RhythmEngine::Pair RhythmEngine::modulateAt (int mode, double phase, const SlowValues& v, float minEdge, float left,
                                             float right) noexcept
{
    // Moves the mode's smoothed gains toward its reading, then applies its law to the pair.
    const auto g = modeGains (mode, phase, v.depth, v.shape, v.swing, v.phaseDeg, minEdge);
    auto& smoothed = smoothedGains[mode];
    smoothed[0] += (g.gainL - smoothed[0]) * gainSmoothing;
    smoothed[1] += (g.gainR - smoothed[1]) * gainSmoothing;
    Pair wet;
    applyGains (g.isPan, g.pan, smoothed[0], smoothed[1], left, right, wet.left, wet.right);
    return wet;
}

RhythmEngine::Pair RhythmEngine::fadeFromPreviousMode (Pair wet, double phase, const SlowValues& v, float minEdge,
                                                       float left, float right) noexcept
{
    const auto old = modulateAt (previousMode, phase, v, minEdge, left, right);
    wet.left += (old.left - wet.left) * modeFade;
    wet.right += (old.right - wet.right) * modeFade;
    modeFade = std::max (modeFade - modeFadeStep, 0.0f);
    return wet;
}

RhythmEngine::Pair RhythmEngine::widen (Pair wet) noexcept
{
    // Below 1 the whole side is scaled; above 1 only the side above 150 Hz is widened, and both
    // channels come down by norm to keep the loudness. The side filter runs at every width.
    const auto wv = widthRamp.getNextValue();
    const auto e = orl::dsp::effectiveWidth (wv);
    const auto m2 = (wet.left + wet.right) * 0.5f;
    const auto s2 = (wet.left - wet.right) * 0.5f;
    sideLowState += (s2 - sideLowState) * sideLowCoefficient;
    if (wv == 1.0f)
        return wet;

    const auto sideOut = std::min (e, 1.0f) * sideLowState + e * (s2 - sideLowState);
    if (e != normWidth)
    {
        normWidth = e;
        normValue = e <= 1.0f ? 1.0f : 1.0f / std::sqrt (std::sqrt ((e * e + 1.0f) * 0.5f));
    }
    return { (m2 + sideOut) * normValue, (m2 - sideOut) * normValue };
}

RhythmEngine::Pair RhythmEngine::mixOutput (Pair wet, float left, float right) noexcept
{
    // The output gain leaves the bypassed dry part alone.
    const auto mixv = mixRamp.getNextValue();
    const auto out = outputRamp.getNextValue();
    const auto act = activeRamp.getNextValue();
    return { ((1.0f - mixv) * left + mixv * wet.left) * out * act + (1.0f - act) * left,
             ((1.0f - mixv) * right + mixv * wet.right) * out * act + (1.0f - act) * right };
}

RhythmEngine::Pair RhythmEngine::guardNonFinite (Pair y, float left, float right) noexcept
{
    if (std::isfinite (y.left) && std::isfinite (y.right))
        return y;

    // The dry pair stands in; a bad input sample itself becomes silence, and a side filter that
    // took the bad value starts again, or every later pair would fail too.
    if (! std::isfinite (sideLowState))
        sideLowState = 0.0f;
    return { std::isfinite (left) ? left : 0.0f, std::isfinite (right) ? right : 0.0f };
}

void RhythmEngine::advancePhase (double increment) noexcept
{
    lfoPhase += increment;
    if (lfoPhase >= 2.0)
        lfoPhase -= 2.0;
}
} // namespace threnby
