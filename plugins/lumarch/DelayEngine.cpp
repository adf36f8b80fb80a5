#include "DelayEngine.h"

#include "RandomLfoQuad.h"

#include "dsp/TempoRule.h"
#include "dsp/DelayLineQuad.h"
#include "dsp/Denormals.h"
#include "dsp/OutputStage.h"
#include "dsp/RampRow.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace lumarch
{
namespace
{
/** The fixed filters' form: the cut-off limited to 0.45 fs rather than the coefficient to 1. */
float fixedCoefficient (double hz, double sampleRate) noexcept
{
    return orl::dsp::limitedOnePoleCoefficient (hz, sampleRate);
}

/** tanh worked out in double precision and rounded once, so it is the nearest float to tanh (x). */
float hyperbolicTangent (float x) noexcept
{
    if (std::abs (x) > 20.0f)
        return x > 0.0f ? 1.0f : -1.0f; // within half a float step of 1; also keeps expm1 finite
    // With e = e^(2x) - 1, tanh x equals e / (e + 2); expm1 keeps the digits that subtracting 1
    // from exp would cancel for small x.
    const auto e = std::expm1 (2.0 * (double) x);
    return (float) (e / (e + 2.0));
}

using Float4 = orl::dsp::Float4;
using Lanes = xsimd::batch_bool<float, Float4::arch_type>;

/** The feedback taps' lanes; the wet taps are the other two. */
const Lanes feedbackLanes { false, false, true, true };

/** The four taps' offsets: the feedback tap reads ahead of the wet tap. */
Float4 tapOffsets() noexcept
{
    return Float4 { 0.0f, 0.0f, DelayEngine::feedbackTapOffset, DelayEngine::feedbackTapOffset };
}

Float4 pairOf (float wet, float feedback) noexcept { return Float4 { wet, wet, feedback, feedback }; }

/** Silence in place of a sample that is not a number or infinite, so it reaches neither the
    lines nor the output. */
float finiteOrSilence (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

constexpr int roundedUpToFour (int n) noexcept { return (n + 3) & ~3; }

/** One step's filtered lanes into the rows: the wet pair and the feedback pair. */
void keepFiltered (SubBlockRows& rows, int t, const Float4& filtered) noexcept
{
    alignas (16) float lanes[4];
    filtered.store_aligned (lanes);
    rows.wet[0][t] = lanes[0];
    rows.wet[1][t] = lanes[1];
    rows.aged[0][t] = lanes[2];
    rows.aged[1][t] = lanes[3];
}
} // namespace

float DelayEngine::onePoleCoefficient (double hz, double rate) noexcept
{
    // At 48 kHz a corner of 21600 Hz or more gives 1, which passes the input unchanged; corners
    // below 1 Hz are raised to 1 Hz.
    if (hz >= 0.45 * rate)
        return 1.0f;
    return orl::dsp::onePoleCoefficient (std::max (hz, 1.0), rate);
}

float DelayEngine::softClip (float x) noexcept
{
    const auto magnitude = std::abs (x);
    // The tanh part starts with slope 0.1 * 10 = 1, so it joins the straight part without a kink
    // and levels off near 1: an input of 1.0 gives about 0.976.
    if (magnitude <= 0.9f)
        return x;
    const auto limited = 0.9f + 0.1f * hyperbolicTangent ((magnitude - 0.9f) * 10.0f);
    return x < 0.0f ? -limited : limited;
}

void DelayEngine::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0 && newSampleRate <= maximumSampleRate))
    {
        prepared = false; // nothing sensible to size the lines for: pass audio through
        return;
    }

    sampleRate = newSampleRate;
    // 4000 ms plus the deepest modulation (12.5 ms) and the interpolation neighbours.
    const auto lineLength = (int) std::ceil (sampleRate * 4.0135) + 20;
    for (auto& channel : channels)
        channel.line.resize (lineLength);

    globalSlow.init (sampleRate, 0.11f, 11);
    globalFlutter.init (sampleRate, 1.1f, 23);
    channels[0].slowLfo.init (sampleRate, 0.15f, 31);
    channels[1].slowLfo.init (sampleRate, 0.13f, 47);
    channels[0].flutterLfo.init (sampleRate, 1.35f, 59);
    channels[1].flutterLfo.init (sampleRate, 1.22f, 71);

    dcBlockCoeff = fixedCoefficient (8.0, sampleRate);
    wetLowCutCoeff = fixedCoefficient (30.0, sampleRate);
    sideCoeff = fixedCoefficient (150.0, sampleRate);

    crossfadeLength = std::max (1, (int) (0.05 * sampleRate));
    coefficientsAge = coefficientsTone = std::numeric_limits<float>::quiet_NaN(); // worked out afresh at this rate

    feedbackRamp.reset (sampleRate, 0.03);
    toneRamp.reset (sampleRate, 0.05);
    ageRamp.reset (sampleRate, 0.1);
    wanderRamp.reset (sampleRate, 0.2);
    widthRamp.reset (sampleRate, 0.03);
    mixRamp.reset (sampleRate, 0.03);
    outputRamp.reset (sampleRate, 0.03);
    activeRamp.reset (sampleRate, 0.02);
    pingPongRamp.reset (sampleRate, 0.03);
    inputGateRamp.reset (sampleRate, 0.015);
    modeAgeRamp.reset (sampleRate, 0.1);
    modeWanderRamp.reset (sampleRate, 0.5);

    prepared = true;
    reset();
}

void DelayEngine::setParameters (const ParameterSnapshot& snapshot) noexcept
{
    settings = snapshot;
    // Written so that a NaN feedback counts as none.
    settings.feedback = snapshot.feedback > 0.0f ? std::min (snapshot.feedback, 0.95f) : 0.0f;

    forEachRampAndTarget ([] (Ramp& ramp, float target)
                          { ramp.setTargetValue (target); });
}

template <typename Apply>
void DelayEngine::forEachRampAndTarget (Apply&& apply) noexcept
{
    const auto& factors = modeFactorsOf (delayModeOf (settings.mode));
    apply (feedbackRamp, settings.feedback);
    apply (toneRamp, settings.tone);
    apply (ageRamp, settings.age);
    apply (wanderRamp, settings.wander);
    apply (widthRamp, settings.width);
    apply (mixRamp, settings.mix);
    apply (outputRamp, settings.outputGain);
    apply (activeRamp, settings.bypass ? 0.0f : 1.0f);
    apply (pingPongRamp, settings.pingPong ? 1.0f : 0.0f);
    apply (modeAgeRamp, factors.ageFactor);
    apply (modeWanderRamp, factors.wanderFactor);
}

void DelayEngine::reset() noexcept
{
    forEachRampAndTarget ([] (Ramp& ramp, float target)
                          { ramp.setCurrentAndTargetValue (target); });

    if (prepared)
        clear (false);

    bypassed = settings.bypass;
}

void DelayEngine::clear (bool restartInputGate) noexcept
{
    for (auto& channel : channels)
        channel.line.clear(); // fills in place: no allocation on the audio thread
    tapFilters.clear();
    sideState = 0.0f;

    currentDelay = nextDelay = targetDelaySamples();
    crossfadeRemaining = 0;
    setEffectiveDelay (currentDelay);

    inputGateRamp.setCurrentAndTargetValue (restartInputGate ? 0.0f : 1.0f);
    inputGateRamp.setTargetValue (1.0f);

    updateCoefficients();
}

double DelayEngine::targetDelayMs() const noexcept
{
    // Sync replaces timeMs entirely: "1/8 D" at 120 BPM gives 60000 / 120 * 0.75 = 375 ms.
    double ms = settings.timeMs;
    if (settings.sync)
        ms = 60000.0 / orl::effectiveTempo (settings.bpm) * orl::beatsPerDivision (settings.division);

    // Written so that a NaN time takes the shortest delay rather than an undefined read position.
    if (! (ms >= minimumDelayMs))
        return minimumDelayMs;
    return std::min (ms, maximumDelayMs);
}

float DelayEngine::targetDelaySamples() const noexcept
{
    // Halves away from zero (roundf), unlike the ties-to-even rounding of the parameter indices.
    const auto samples = std::round ((float) (targetDelayMs() * 0.001 * sampleRate));
    // 375 ms at 48 kHz arrives here as 18000 samples; the floor can only matter for very short
    // delays or low sample rates.
    return std::max (samples, minimumDelaySamples);
}

void DelayEngine::setEffectiveDelay (float delaySamples) noexcept
{
    effectiveDelayMs = (float) ((double) delaySamples * 1000.0 / sampleRate);
}

void DelayEngine::updateCoefficients() noexcept
{
    const auto ageEff = modeAgeRamp.getCurrentValue() * ageRamp.getCurrentValue();
    const auto wanderEff = modeWanderRamp.getCurrentValue() * wanderRamp.getCurrentValue();

    // pow and exp only when their inputs moved: most sub-blocks run on settled ramps.
    if (! (ageEff == coefficientsAge))
    {
        coefficientsAge = ageEff;
        lowpassCoeff = onePoleCoefficient (1200.0 * std::pow (40.0, 1.0 - (double) ageEff), sampleRate);
        highpassCoeff = ageEff > 0.0f ? onePoleCoefficient (140.0 * (double) (ageEff * ageEff), sampleRate) : 0.0f;
        allpassCoeff = saturation = 0.5f * ageEff;
    }

    const auto wanderSquared = (double) (wanderEff * wanderEff);
    wanderDepth = (float) (wanderSquared * 10.0 * 0.001 * sampleRate);
    flutterDepth = (float) (wanderSquared * 2.5 * 0.001 * sampleRate);

    const auto tone = toneRamp.getCurrentValue();
    if (! (tone == coefficientsTone))
    {
        coefficientsTone = tone;
        toneCoeff = onePoleCoefficient (800.0 * std::pow (25.0, (double) tone), sampleRate);
    }

    firstCoeff = pairOf (toneCoeff, dcBlockCoeff);
    secondCoeff = pairOf (wetLowCutCoeff, lowpassCoeff);
    thirdCoeff = pairOf (0.0f, highpassCoeff);

    tapFilters.flushBelow (1.0e-25f);
    sideState = orl::dsp::flushDenormal (sideState);
}

Float4 DelayEngine::readTaps (Float4 position, int pushesAhead) const noexcept
{
    // max with the position first, so a NaN position reads at 2 instead of an undefined index.
    position = xsimd::max (position, Float4 (minimumReadDelay));
    const orl::dsp::DelayLine* const lines[4] = { &channels[0].line, &channels[1].line, &channels[0].line,
                                                  &channels[1].line };
    return orl::dsp::readLagrangeAhead (lines, position, pushesAhead);
}

forcedinline Float4 DelayEngine::readCrossfaded (const Float4& modulation, float weight, int pushesAhead) const noexcept
{
    const auto offsets = tapOffsets();
    if (crossfadeRemaining <= 0)
        return readTaps (Float4 (currentDelay) + offsets + modulation, pushesAhead);
    return readTaps (Float4 (nextDelay) + offsets + modulation, pushesAhead) * Float4 (weight)
        + readTaps (Float4 (currentDelay) + offsets + modulation, pushesAhead) * Float4 (1.0f - weight);
}

forcedinline Float4 DelayEngine::filterTaps (TapFilters& f, Float4 x) const noexcept
{
    // Wet lanes: tone low-pass, then x - 30 Hz low-pass. Feedback lanes: x - 8 Hz low-pass, the
    // ageing low-pass, then x - its high-pass state.
    f.first += (x - f.first) * firstCoeff;
    x = xsimd::select (feedbackLanes, x - f.first, f.first);
    f.second += (x - f.second) * secondCoeff;
    x = xsimd::select (feedbackLanes, f.second, x - f.second);
    f.third += (x - f.third) * thirdCoeff;
    x = x - f.third;
    const auto wet = x;

    // (c + z^-1) / (1 + c z^-1): a one-sample delay at c = 0, a shorter smear as ageing grows.
    const Float4 c (allpassCoeff);
    for (int k = 0; k < TapFilters::numAllpasses; ++k)
    {
        const auto y = c * x + f.allpassX[k] - c * f.allpassY[k];
        f.allpassX[k] = x;
        f.allpassY[k] = y;
        x = y;
    }

    return xsimd::select (feedbackLanes, x, wet);
}

forcedinline Float4 DelayEngine::saturateAndLimit (Float4 x) const noexcept
{
    if (saturation != 0.0f)
        x = x + (xsimd::tanh (x) - x) * Float4 (saturation);

    // Soft limit: unchanged up to 0.9, a tanh knee above that never exceeds 1.
    const auto magnitude = xsimd::abs (x);
    const auto over = magnitude > Float4 (0.9f);
    if (xsimd::any (over))
    {
        const auto limited = Float4 (0.9f) + Float4 (0.1f) * xsimd::tanh ((magnitude - Float4 (0.9f)) * Float4 (10.0f));
        x = xsimd::select (over, xsimd::copysign (limited, x), x);
    }
    return x;
}

void DelayEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    if (! prepared || buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() == 1 ? nullptr : buffer.getWritePointer (1);

    const auto target = targetDelaySamples();
    bool nonFinite = false;
    SubBlockRows rows;

    for (int start = 0; start < numSamples; start += subBlockSize)
    {
        const auto n = std::min (subBlockSize, numSamples - start);
        if (staysBypassed (n))
            continue;

        auto* subLeft = left + start;
        auto* subRight = right == nullptr ? nullptr : right + start;
        const auto glide = startSubBlock (target, n);
        fillRampRows (rows, n);
        readInputs (rows, subLeft, subRight, n);
        runModulators (rows, glide, n);
        runLines (rows, n, glide);
        nonFinite = ! runOutputStage (rows, subLeft, subRight, n) || nonFinite;

        if (settings.bypass && ! activeRamp.isSmoothing() && activeRamp.getCurrentValue() <= 0.0f)
            bypassed = true;
    }

    // The lines or filters hold a non-finite value: start again from silence, input gate open.
    if (nonFinite)
        clear (false);
}

bool DelayEngine::staysBypassed (int n) noexcept
{
    if (! bypassed)
        return false;

    if (settings.bypass)
    {
        for (auto* ramp : { &feedbackRamp, &toneRamp, &ageRamp, &wanderRamp, &widthRamp, &mixRamp, &outputRamp,
                            &activeRamp, &pingPongRamp, &modeAgeRamp, &modeWanderRamp })
            ramp->skip (n);
        return true;
    }

    // Back from bypass: no stale echoes, and the input fades into the lines.
    clear (true);
    bypassed = false;
    return false;
}

DelayEngine::DepthGlide DelayEngine::startSubBlock (float target, int n) noexcept
{
    if (crossfadeRemaining <= 0 && target != currentDelay)
    {
        nextDelay = target;
        crossfadeRemaining = crossfadeLength;
    }
    setEffectiveDelay (crossfadeRemaining > 0 ? nextDelay : currentDelay);

    DepthGlide glide { wanderDepth, 0.0f, flutterDepth, 0.0f };
    ageRamp.skip (n);
    toneRamp.skip (n);
    wanderRamp.skip (n);
    modeAgeRamp.skip (n);
    modeWanderRamp.skip (n);
    updateCoefficients();
    glide.wanderStep = (wanderDepth - glide.wander) / (float) n;
    glide.flutterStep = (flutterDepth - glide.flutter) / (float) n;
    return glide;
}

void DelayEngine::fillRampRows (SubBlockRows& rows, int n) noexcept
{
    rows.widthMoving = widthRamp.isSmoothing();
    rows.steadyWidth = orl::dsp::WidthGains::of (widthRamp.getTargetValue());
    orl::dsp::fillRampRow (feedbackRamp, rows.feedback, n);
    orl::dsp::fillRampRow (widthRamp, rows.width, n);
    orl::dsp::fillRampRow (mixRamp, rows.mix, n);
    orl::dsp::fillRampRow (outputRamp, rows.gain, n);
    orl::dsp::fillRampRow (activeRamp, rows.active, n);
    orl::dsp::fillRampRow (pingPongRamp, rows.pingPong, n);
    orl::dsp::fillRampRow (inputGateRamp, rows.inputGate, n);
}

void DelayEngine::readInputs (SubBlockRows& rows, const float* left, const float* right, int n) noexcept
{
    for (int t = 0; t < n; ++t)
    {
        const auto inL = finiteOrSilence (left[t]);
        rows.dry[0][t] = inL;
        rows.dry[1][t] = right == nullptr ? inL : finiteOrSilence (right[t]);
    }
}

void DelayEngine::runModulators (SubBlockRows& rows, const DepthGlide& glide, int n) noexcept
{
    // Local copies, written back after the loop, so the modulators live in registers.
    RandomLfoQuad lfos;
    lfos.load ({ &channels[0].slowLfo, &channels[1].slowLfo, &channels[0].flutterLfo, &channels[1].flutterLfo });
    auto sharedSlow = globalSlow;
    auto sharedFlutter = globalFlutter;
    auto wander = glide.wander;
    auto flutter = glide.flutter;
    const Float4 lfoScale { 0.4f, 0.4f, 0.5f, 0.5f };

    for (int t = 0; t < n; ++t)
    {
        wander += glide.wanderStep;
        flutter += glide.flutterStep;
        const auto gs = sharedSlow.next() * 0.6f;
        const auto gf = sharedFlutter.next() * 0.5f;
        // {slow L, slow R, flutter L, flutter R}, summed into each channel's modulation.
        const auto parts = (lfos.next() * lfoScale + pairOf (gs, gf)) * pairOf (wander, flutter);
        rows.modulation[t] = parts + orl::dsp::swapHalves (parts);
    }

    lfos.store();
    globalSlow = sharedSlow;
    globalFlutter = sharedFlutter;
}

bool DelayEngine::readsStayBehindPushes (int n, const DepthGlide& glide) const noexcept
{
    // Each modulator sum stays within 1, so |modulation| <= wander + flutter depth; one sample
    // spare for the rounding of the read positions.
    const auto deepest = std::max (glide.wander, wanderDepth) + std::max (glide.flutter, flutterDepth) + 1.0f;
    const auto nearest = std::min (currentDelay, nextDelay) + feedbackTapOffset - deepest;
    const auto farthest = std::max (currentDelay, nextDelay) + deepest + 3.0f; // with the farthest neighbour
    return nearest >= (float) (n + 2) && farthest + (float) n < (float) getLineLength();
}

Float4 DelayEngine::readStep (const Float4& modulation, int pushesAhead) noexcept
{
    float weight = 0.0f;
    if (crossfadeRemaining > 0)
    {
        const auto p = (float) crossfadeRemaining / (float) crossfadeLength;
        weight = 0.5f - 0.5f * std::cos ((1.0f - p) * juce::MathConstants<float>::pi);
    }
    const auto taps = readCrossfaded (modulation, weight, pushesAhead);

    if (crossfadeRemaining > 0 && --crossfadeRemaining == 0)
        currentDelay = nextDelay;
    return taps;
}

void DelayEngine::pushStep (const SubBlockRows& rows, int t) noexcept
{
    const auto fb = rows.feedback[t], pp = rows.pingPong[t], gate = rows.inputGate[t];
    const auto inL = rows.dry[0][t], inR = rows.dry[1][t];
    const auto agedL = rows.aged[0][t], agedR = rows.aged[1][t];
    // At pp = 1 the left line takes the mono input and the right echo, the right line only the
    // left echo, so the repeats alternate between the sides.
    channels[0].line.push ((1.0f - pp) * gate * inL + pp * gate * (inL + inR) * 0.5f
                           + fb * ((1.0f - pp) * agedL + pp * agedR));
    channels[1].line.push ((1.0f - pp) * gate * inR + fb * ((1.0f - pp) * agedR + pp * agedL));
}

void DelayEngine::pushAll (const SubBlockRows& rows, int n) noexcept
{
    // pushStep's arithmetic four samples at a time, the rest one by one.
    int t = 0;
    for (; t + 4 <= n; t += 4)
    {
        const auto fb = Float4::load_aligned (rows.feedback + t), pp = Float4::load_aligned (rows.pingPong + t),
                   gate = Float4::load_aligned (rows.inputGate + t);
        const auto inL = Float4::load_aligned (rows.dry[0] + t), inR = Float4::load_aligned (rows.dry[1] + t);
        const auto agedL = Float4::load_aligned (rows.aged[0] + t), agedR = Float4::load_aligned (rows.aged[1] + t);
        const Float4 one (1.0f);
        alignas (16) float toLeft[4], toRight[4];
        ((one - pp) * gate * inL + pp * gate * (inL + inR) * Float4 (0.5f) + fb * ((one - pp) * agedL + pp * agedR))
            .store_aligned (toLeft);
        ((one - pp) * gate * inR + fb * ((one - pp) * agedR + pp * agedL)).store_aligned (toRight);
        for (int k = 0; k < 4; ++k)
        {
            channels[0].line.push (toLeft[k]);
            channels[1].line.push (toRight[k]);
        }
    }
    for (; t < n; ++t)
        pushStep (rows, t);
}

void DelayEngine::runLines (SubBlockRows& rows, int n, const DepthGlide& glide) noexcept
{
    // A local copy, written back after the loops: the filter memories would otherwise be
    // reloaded after every float store into the lines.
    auto filters = tapFilters;

    if (readsStayBehindPushes (n, glide))
    {
        // Reading, filtering, saturating and pushing in loops of their own leaves each a short
        // chain per sample that the processor overlaps across samples.
        for (int t = 0; t < n; ++t)
            rows.taps[t] = readStep (rows.modulation[t], t);
        for (int t = 0; t < n; ++t)
            keepFiltered (rows, t, filterTaps (filters, rows.taps[t]));
        // The saturation holds no state: four samples of one channel per step.
        for (auto* aged : rows.aged)
        {
            std::fill (aged + n, aged + roundedUpToFour (n), 0.0f);
            for (int t = 0; t < n; t += 4)
                saturateAndLimit (Float4::load_aligned (aged + t)).store_aligned (aged + t);
        }
        pushAll (rows, n);
    }
    else
    {
        // A delay this short reads what the same sub-block pushes: step by step.
        for (int t = 0; t < n; ++t)
        {
            const auto filtered = filterTaps (filters, readStep (rows.modulation[t], 0));
            // The wet lanes rest at 0 meanwhile, so they never send tanh down its slower path
            // nor wake the limiter.
            const auto aged = saturateAndLimit (xsimd::select (feedbackLanes, filtered, Float4 (0.0f)));
            keepFiltered (rows, t, xsimd::select (feedbackLanes, aged, filtered));
            pushStep (rows, t);
        }
    }

    tapFilters = filters;
}

bool DelayEngine::runOutputStage (const SubBlockRows& rows, float* left, float* right, int n) noexcept
{
    bool finite = true;
    auto side = sideState;
    float unusedRight = 0.0f;

    for (int t = 0; t < n; ++t)
    {
        auto wetL = rows.wet[0][t], wetR = rows.wet[1][t];
        if (! std::isfinite (wetL + wetR))
        {
            wetL = wetR = 0.0f;
            finite = false;
        }
        const auto& width = rows.widthMoving ? orl::dsp::WidthGains::of (rows.width[t]) : rows.steadyWidth;
        orl::dsp::mixOutput (wetL, wetR, rows.dry[0][t], rows.dry[1][t], width, rows.mix[t], rows.gain[t],
                             rows.active[t], side, sideCoeff, right == nullptr, left[t],
                             right == nullptr ? unusedRight : right[t]);
    }

    sideState = side;
    return finite;
}
} // namespace lumarch
