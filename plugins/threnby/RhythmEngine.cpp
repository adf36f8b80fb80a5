#include "RhythmEngine.h"

#include "core/dsp/TempoRule.h"
#include "core/dsp/Denormals.h"
#include "core/dsp/OnePole.h"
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

    for (int i = 0; i < numSamples; ++i)
    {
        const auto L = left[i];
        const auto R = numChannels == 2 ? right[i] : L;
        const auto mid = (L + R) * 0.5f;
        const auto side = (L - R) * 0.5f;
        const auto readPhase = lfoPhase + lookAhead;

        float wetL, wetR;
        applyMode (currentMode, readPhase, r, minEdge, gainSmoothing, smoothedGains[currentMode], L, R, mid, side,
                   wetL, wetR);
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
