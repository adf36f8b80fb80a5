/*
 * Runs a two-line delay with ageing, wandering read positions and ping-pong feedback. For each
 * sample both lines are read, once for the output and once through the ageing chain for the
 * feedback, and only then pushed. process leaves the buffer alone until prepare has accepted a
 * sample rate; setParameters stores the settings and retargets the ramps that process advances.
 * Filter coefficients and modulation depths are refreshed once per sub-block, the mixing gains at
 * each sample. A new delay time is reached by crossfading two read positions, and a completed
 * bypass idles the engine until it is cleared on return.
 */
#include "DelayEngine.h"

#include "core/dsp/TempoRule.h"
#include "core/dsp/Denormals.h"
#include "core/dsp/OnePole.h"
#include "core/dsp/OutputStage.h"

#include <cmath>

namespace lumarch
{
namespace
{
/** The fixed filters' form: the cut-off limited to 0.45 fs rather than the coefficient to 1. */
float fixedCoefficient (double hz, double sampleRate) noexcept
{
    return orl::dsp::limitedOnePoleCoefficient (hz, sampleRate);
}

/** tanh worked out in double precision and rounded once, so it is the nearest float to tanh (x);
    also faster here than the single-precision library function. */
float hyperbolicTangent (float x) noexcept
{
    if (std::abs (x) > 20.0f)
        return x > 0.0f ? 1.0f : -1.0f; // within half a float step of 1; also keeps expm1 finite
    // With e = e^(2x) - 1, tanh x equals e / (e + 2); expm1 keeps the digits that subtracting 1
    // from exp would cancel for small x.
    const auto e = std::expm1 (2.0 * (double) x);
    return (float) (e / (e + 2.0));
}

/** Silence in place of a sample that is not a number or infinite, so it reaches neither the
    lines nor the output. */
float finiteOrSilence (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

const ModeFactors& factorsFor (int mode) noexcept
{
    // A mode outside 0..2 takes the nearest end: -1 reads row 0, 7 reads row 2.
    return modeFactors[juce::jlimit (0, 2, mode)];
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
    // The negated form also rejects NaN, for which both comparisons are false.
    if (! (newSampleRate > 0.0 && newSampleRate <= maximumSampleRate))
    {
        prepared = false; // nothing sensible to size the lines for: pass audio through
        return;
    }

    sampleRate = newSampleRate;
    // 4000 ms plus the deepest modulation (12.5 ms) and the interpolation neighbours.
    const auto lineLength = (int) std::ceil (sampleRate * 4.0135) + 20;
    // resize rounds up to a power of two: at 48 kHz the roughly 192,670 samples asked for become
    // 262,144.
    for (auto& channel : channels)
        channel.line.resize (lineLength);

    globalSlow.init (sampleRate, 0.11f, 11);
    globalFlutter.init (sampleRate, 1.1f, 23);
    channels[0].slowLfo.init (sampleRate, 0.15f, 31);
    channels[1].slowLfo.init (sampleRate, 0.13f, 47);
    channels[0].flutterLfo.init (sampleRate, 1.35f, 59);
    channels[1].flutterLfo.init (sampleRate, 1.22f, 71);

    for (auto& channel : channels)
    {
        channel.filters.dcBlock.coefficient = fixedCoefficient (8.0, sampleRate);
        channel.filters.wetLowCut.coefficient = fixedCoefficient (30.0, sampleRate);
    }
    sideCoeff = fixedCoefficient (150.0, sampleRate);

    // At least 1 because process divides by it; 2400 samples at 48 kHz.
    crossfadeLength = std::max (1, (int) (0.05 * sampleRate));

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

    // Must precede reset, which clears the lines only when this is set.
    prepared = true;
    reset();
}

void DelayEngine::setParameters (const ParameterSnapshot& snapshot) noexcept
{
    // Stored whole first, then the feedback is replaced by its limited value: 1.2 becomes 0.95,
    // which holds the fed-back share below 1.
    settings = snapshot;
    // Written so that a NaN feedback counts as none.
    settings.feedback = snapshot.feedback > 0.0f ? std::min (snapshot.feedback, 0.95f) : 0.0f;

    forEachRampAndTarget ([] (Ramp& ramp, float target) { ramp.setTargetValue (target); });
}

// The single list of ramps and their targets, used both to glide (setParameters) and to jump
// (reset), so the two cannot disagree. inputGateRamp is absent because clear drives it. A ramp
// added here also needs advancing in process, including in its bypass branch.
template <typename Apply>
void DelayEngine::forEachRampAndTarget (Apply&& apply) noexcept
{
    const auto& factors = factorsFor (settings.mode);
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
    // The ramps jump before clear runs, because clear derives the coefficients from their current
    // values.
    forEachRampAndTarget ([] (Ramp& ramp, float target) { ramp.setCurrentAndTargetValue (target); });

    if (prepared)
        clear (false);

    // An engine reset while bypassed starts out idle, with no fade to dry first.
    bypassed = settings.bypass;
}

// Empties the lines and filter memories and adopts the target delay at once, as no old echo is
// left to crossfade from. With restartInputGate the input fades in from 0; otherwise the gate is
// fully open. The modulators keep their positions.
void DelayEngine::clear (bool restartInputGate) noexcept
{
    for (auto& channel : channels)
    {
        channel.line.clear(); // fills in place: no allocation on the audio thread
        auto& f = channel.filters;
        for (auto* pole : { &f.dcBlock, &f.ageLowpass, &f.ageHighpass, &f.toneFilter, &f.wetLowCut })
            pole->state = 0.0f;
        for (auto& stage : f.allpass)
            stage = {};
    }
    sideState = 0.0f;

    currentDelay = nextDelay = targetDelaySamples();
    crossfadeRemaining = 0;
    setEffectiveDelay (currentDelay);

    inputGateRamp.setCurrentAndTargetValue (restartInputGate ? 0.0f : 1.0f);
    inputGateRamp.setTargetValue (1.0f);

    // Comes last and also refreshes the modulation depths, from which the next sub-block starts
    // its interpolation.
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

// Reads the ramps without advancing them, so the caller must skip them first.
void DelayEngine::updateCoefficients() noexcept
{
    const auto ageEff = modeAgeRamp.getCurrentValue() * ageRamp.getCurrentValue();
    const auto wanderEff = modeWanderRamp.getCurrentValue() * wanderRamp.getCurrentValue();

    // The corner falls exponentially with ageing: 48000 Hz at 0, about 7590 Hz at 0.5 and 1200 Hz
    // at 1.
    lowpassCoeff = onePoleCoefficient (1200.0 * std::pow (40.0, 1.0 - (double) ageEff), sampleRate);
    // onePoleCoefficient would raise a corner of 0 Hz to 1 Hz, so zero ageing sets its coefficient
    // directly. At full ageing the corner is 140 Hz.
    highpassCoeff = ageEff > 0.0f ? onePoleCoefficient (140.0 * (double) (ageEff * ageEff), sampleRate) : 0.0f;
    allpassCoeff = saturation = 0.5f * ageEff;

    // Squaring makes low settings finer: at 48 kHz a wanderEff of 0.5 gives 0.25 * 10 ms = 120
    // samples of wander and 30 of flutter.
    const auto wanderSquared = (double) (wanderEff * wanderEff);
    wanderDepth = (float) (wanderSquared * 10.0 * 0.001 * sampleRate);
    flutterDepth = (float) (wanderSquared * 2.5 * 0.001 * sampleRate);

    // The tone corner runs from 800 Hz at 0 through 4000 Hz at 0.5 to 20000 Hz at 1.
    const auto toneCoeff = onePoleCoefficient (800.0 * std::pow (25.0, (double) toneRamp.getCurrentValue()), sampleRate);

    for (auto& channel : channels)
    {
        auto& f = channel.filters;
        f.ageLowpass.coefficient = lowpassCoeff;
        f.ageHighpass.coefficient = highpassCoeff;
        f.toneFilter.coefficient = toneCoeff;

        // Recursive memories fade towards 0 in silence; testing them once per sub-block spares a
        // test per sample.
        for (auto* pole : { &f.dcBlock, &f.ageLowpass, &f.ageHighpass, &f.toneFilter, &f.wetLowCut })
            pole->state = orl::dsp::flushDenormal (pole->state);
        for (auto& stage : f.allpass)
        {
            stage.x1 = orl::dsp::flushDenormal (stage.x1);
            stage.y1 = orl::dsp::flushDenormal (stage.y1);
        }
    }
    sideState = orl::dsp::flushDenormal (sideState);
}

float DelayEngine::readTap (const orl::dsp::DelayLine& line, float delay, float offset, float modulation) noexcept
{
    // max with 2 first, so a NaN position reads at 2 instead of an undefined index.
    return line.readLagrange (std::max (minimumReadDelay, delay + offset + modulation));
}

// `weight` is the share of nextDelay. Both reads use the same offset and modulation, so only the
// base delay differs; outside a fade a single read is enough.
forcedinline float DelayEngine::readCrossfaded (const orl::dsp::DelayLine& line, float offset, float modulation,
                                                float weight) const noexcept
{
    if (crossfadeRemaining <= 0)
        return readTap (line, currentDelay, offset, modulation);
    return readTap (line, nextDelay, offset, modulation) * weight
         + readTap (line, currentDelay, offset, modulation) * (1.0f - weight);
}

forcedinline float DelayEngine::ageSample (DelayChannel::Filters& f, float x) const noexcept
{
    // Subtracting a low-pass from its own input leaves the high-pass part, here and for
    // ageHighpass below.
    x = x - f.dcBlock.process (x);
    x = f.ageLowpass.process (x);
    x = x - f.ageHighpass.process (x);

    // (c + z^-1) / (1 + c z^-1): a one-sample delay at c = 0, a shorter smear as ageing grows.
    const auto c = allpassCoeff;
    for (auto& stage : f.allpass)
    {
        const auto y = c * x + stage.x1 - c * stage.y1;
        stage.x1 = x;
        stage.y1 = y;
        x = y;
    }

    // Blends towards tanh: at saturation 0.5 an input of 1 becomes about 0.88. The clip then
    // bounds what is fed back even when saturation is 0.
    x = x + (hyperbolicTangent (x) - x) * saturation;
    return softClip (x);
}

void DelayEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    if (! prepared || buffer.getNumChannels() <= 0 || numSamples <= 0)
        return;

    const bool oneChannel = buffer.getNumChannels() == 1;
    auto* left = buffer.getWritePointer (0);
    auto* right = oneChannel ? nullptr : buffer.getWritePointer (1);

    const auto target = targetDelaySamples();
    bool nonFinite = false;
    auto& lineL = channels[0].line;
    auto& lineR = channels[1].line;

    for (int start = 0; start < numSamples; start += subBlockSize)
    {
        const auto n = std::min (subBlockSize, numSamples - start);

        if (bypassed)
        {
            if (settings.bypass)
            {
                // The ramps keep time while idle, and the audio stays as it came in. inputGateRamp
                // is left out because clear restarts it on return.
                for (auto* ramp : { &feedbackRamp, &toneRamp, &ageRamp, &wanderRamp, &widthRamp, &mixRamp,
                                    &outputRamp, &activeRamp, &pingPongRamp, &modeAgeRamp, &modeWanderRamp })
                    ramp->skip (n);
                continue;
            }
            // Back from bypass: no stale echoes, and the input fades into the lines.
            clear (true);
            bypassed = false;
        }

        // A fade under way is not redirected: a newer target waits until it ends, so two read
        // positions are enough.
        if (crossfadeRemaining <= 0 && target != currentDelay)
        {
            nextDelay = target;
            crossfadeRemaining = crossfadeLength;
        }
        setEffectiveDelay (crossfadeRemaining > 0 ? nextDelay : currentDelay);

        // Kept before updateCoefficients overwrites them, so the depths move in a line across the
        // sub-block: 100 to 132 over 32 samples is a step of 1. A jump would click in the read
        // position.
        const auto oldWanderDepth = wanderDepth;
        const auto oldFlutterDepth = flutterDepth;
        // These five advance by the whole sub-block here and must not be stepped again in the
        // sample loop, which steps the others.
        ageRamp.skip (n);
        toneRamp.skip (n);
        wanderRamp.skip (n);
        modeAgeRamp.skip (n);
        modeWanderRamp.skip (n);
        updateCoefficients();
        const auto wanderStep = (wanderDepth - oldWanderDepth) / (float) n;
        const auto flutterStep = (flutterDepth - oldFlutterDepth) / (float) n;
        auto runningWander = oldWanderDepth;
        auto runningFlutter = oldFlutterDepth;

        // Local copies for the sub-block, written back after it (see DelayChannel::Filters).
        DelayChannel::Filters filters[2] = { channels[0].filters, channels[1].filters };
        RandomLfo slow[2] = { channels[0].slowLfo, channels[1].slowLfo };
        RandomLfo flutter[2] = { channels[0].flutterLfo, channels[1].flutterLfo };
        auto sharedSlow = globalSlow;
        auto sharedFlutter = globalFlutter;
        auto side = sideState;

        for (int i = start; i < start + n; ++i)
        {
            const auto fb = feedbackRamp.getNextValue();
            const auto width = widthRamp.getNextValue();
            const auto mix = mixRamp.getNextValue();
            const auto gain = outputRamp.getNextValue();
            const auto active = activeRamp.getNextValue();
            const auto pp = pingPongRamp.getNextValue();
            const auto gate = inputGateRamp.getNextValue();

            const auto inL = finiteOrSilence (left[i]);
            const auto inR = oneChannel ? inL : finiteOrSilence (right[i]);

            runningWander += wanderStep;
            runningFlutter += flutterStep;

            const auto gs = sharedSlow.next() * 0.6f;
            const auto gf = sharedFlutter.next() * 0.5f;

            float weight = 0.0f;
            if (crossfadeRemaining > 0)
            {
                // p falls from 1 towards 0, so the weight rises along a half cosine: 0 on the
                // first sample, 0.5 halfway and just short of 1 on the last.
                const auto p = (float) crossfadeRemaining / (float) crossfadeLength;
                weight = 0.5f - 0.5f * std::cos ((1.0f - p) * juce::MathConstants<float>::pi);
            }

            // Both channels are read before either line is pushed, since ping-pong feeds each line
            // from the other's echo.
            float wet[2], aged[2];
            for (int c = 0; c < 2; ++c)
            {
                const auto& line = channels[c].line;
                const auto cf = flutter[c].next();
                const auto cs = slow[c].next();
                // The shared and own weights add up to 1 (0.6 + 0.4 and 0.5 + 0.5), so the sides
                // drift partly together and partly apart.
                const auto modulation = (cs * 0.4f + gs) * runningWander + (cf * 0.5f + gf) * runningFlutter;
                wet[c] = readCrossfaded (line, 0.0f, modulation, weight);
                aged[c] = ageSample (filters[c], readCrossfaded (line, feedbackTapOffset, modulation, weight));
            }

            // Counted down only after both channels have read, so they use the same weight and
            // switch to the new delay together.
            if (crossfadeRemaining > 0 && --crossfadeRemaining == 0)
                currentDelay = nextDelay;

            // At pp = 1 the left line takes the mono input and the right echo, the right line only
            // the left echo, so the repeats alternate between the sides.
            lineL.push ((1.0f - pp) * gate * inL + pp * gate * (inL + inR) * 0.5f
                        + fb * ((1.0f - pp) * aged[0] + pp * aged[1]));
            lineR.push ((1.0f - pp) * gate * inR + fb * ((1.0f - pp) * aged[1] + pp * aged[0]));

            // Filtering the wet pair alone, outside the feedback path, keeps the tone and low cut
            // from building up with each repeat.
            for (int c = 0; c < 2; ++c)
            {
                const auto w = filters[c].toneFilter.process (wet[c]);
                wet[c] = w - filters[c].wetLowCut.process (w);
            }

            // A NaN or infinity on either side makes the sum non-finite, so one test covers both.
            // The output is silenced at once; the stored state is cleared after the block.
            if (! std::isfinite (wet[0] + wet[1]))
            {
                wet[0] = wet[1] = 0.0f;
                nonFinite = true;
            }

            float unusedRight = 0.0f;
            orl::dsp::mixOutput (wet[0], wet[1], inL, inR, width, mix, gain, active, side, sideCoeff,
                                 oneChannel, left[i], oneChannel ? unusedRight : right[i]);
        }

        // Must happen before the next sub-block, whose updateCoefficients changes the members and
        // whose copies are then taken from them.
        for (int c = 0; c < 2; ++c)
        {
            channels[c].filters = filters[c];
            channels[c].slowLfo = slow[c];
            channels[c].flutterLfo = flutter[c];
        }
        globalSlow = sharedSlow;
        globalFlutter = sharedFlutter;
        sideState = side;

        // Idling waits until the fade to dry has finished, and is decided only at the end of a
        // sub-block.
        if (settings.bypass && ! activeRamp.isSmoothing() && activeRamp.getCurrentValue() <= 0.0f)
            bypassed = true;
    }

    // The lines or filters hold a non-finite value: start again from silence, input gate open.
    if (nonFinite)
        clear (false);
}
} // namespace lumarch
