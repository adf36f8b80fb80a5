/*
 * Turns input audio into reverb in place, one short sub-block at a time. setParameters stores the
 * settings and moves ramp targets; process then advances the ramps, fills per-sample rows, feeds
 * the pre-delayed input to the running tanks and mixes their output with the dry signal. The two
 * tanks take turns: a mode change starts the idle one while the other is released, and each tank's
 * state decides whether it runs. prepare must succeed before process does anything, and it
 * allocates, while the rest works on the memory it set up.
 */
#include "ReverbEngine.h"

#include "dsp/Denormals.h"
#include "dsp/OutputStage.h"
#include "dsp/RampRow.h"

#include <algorithm>
#include <cmath>

namespace orvolt
{
ReverbEngine::ReverbEngine() = default;

ReverbEngine::~ReverbEngine() = default;

void ReverbEngine::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0 && std::isfinite (newSampleRate)))
    {
        prepared = false;
        return;
    }

    sampleRate = newSampleRate;

    for (auto& line : preDelay)
        line.resize ((int) std::ceil (0.2 * sampleRate) + 4);

    for (auto& tank : tanks)
    {
        tank.allocate (sampleRate);
        tank.feedFade.reset (sampleRate, 0.015);
        tank.tailFade.reset (sampleRate, 0.03);
    }

    sizeRamp.reset (sampleRate, 0.8);
    preDelayRamp.reset (sampleRate, 0.3);
    darknessRamp.reset (sampleRate, 0.15);
    diffusionRamp.reset (sampleRate, 0.15);
    widthRamp.reset (sampleRate, 0.03);
    mixRamp.reset (sampleRate, 0.03);
    outputRamp.reset (sampleRate, 0.03);
    activeRamp.reset (sampleRate, 0.02);
    inputFade.reset (sampleRate, 0.015);
    decayRamp.reset (sampleRate, 0.25);

    sideCoefficient = orl::dsp::sideSplitCoefficient (sampleRate);

    // Set before reset, which clears the lines and starts a tank when this flag is on.
    prepared = true;
    reset();
}

// Rounded so that a settled pre-delay falls on a whole sample and needs no interpolation: 1.5 ms
// at 44.1 kHz is 66.15, taken as 66.
float ReverbEngine::preDelaySamples() const noexcept
{
    return std::round (params.predelay * 0.001f * (float) sampleRate);
}

// Moves the ramps' targets and leaves the audible change to process. Repeating equal values does
// not restart a ramp, so this can be called for every block.
void ReverbEngine::setParameters (const ParameterSnapshot& snapshot) noexcept
{
    params = snapshot;
    // Written so that a NaN lands on the lower bound.
    params.decay = ! (params.decay >= 0.1f) ? 0.1f : std::min (params.decay, 30.0f);
    // The upper bound matches the 0.2 s of line that prepare allocates; a longer pre-delay would
    // read past it.
    params.predelay = ! (params.predelay >= 0.0f) ? 0.0f : std::min (params.predelay, 200.0f);

    if (params.mode != tanks[activeTank].mode)
        modeChangePending = true;

    forEachRampAndTarget ([] (auto& ramp, float target)
                          { ramp.setTargetValue (target); });
}

// The one list that ties ramps to settings, shared by setParameters and reset. inputFade and the
// tanks' fades are not in it because clear, startTank and the mode change drive them. A new ramp
// also needs its length in prepare and a skip in skipWhileBypassed.
template <typename Apply>
void ReverbEngine::forEachRampAndTarget (Apply&& apply) noexcept
{
    apply (sizeRamp, params.size);
    apply (preDelayRamp, preDelaySamples());
    apply (darknessRamp, params.darkness);
    apply (diffusionRamp, params.diffusion);
    apply (widthRamp, params.width);
    apply (mixRamp, params.mix);
    apply (outputRamp, params.outputGain);
    apply (activeRamp, params.bypass ? 0.0f : 1.0f);
    apply (decayRamp, params.decay);
}

void ReverbEngine::reset() noexcept
{
    // Computed afresh rather than taken from the ramps' targets: after a change of sample rate
    // the pre-delay target in samples is stale, and snapping to it would glide the pitch.
    forEachRampAndTarget ([] (auto& ramp, float target)
                          { ramp.setCurrentAndTargetValue (target); });

    if (prepared)
        clear (false);

    // With bypass on, the active ramp has just snapped to 0, so there is no fade-out to wait for
    // and process can skip at once.
    bypassedAndSilent = params.bypass;
}

// Restarts from silence with tank 0 in the current mode. With fadeIn the input rises from 0 over
// 15 ms, otherwise it enters at full level. Tank 1 is merely marked idle; startTank clears it when
// it is next needed.
void ReverbEngine::clear (bool fadeIn) noexcept
{
    for (auto& line : preDelay)
        line.clear();
    sideLow = 0.0f;

    for (auto& tank : tanks)
        tank.state = TankState::idle;
    activeTank = 0;
    modeChangePending = false;

    startTank (0, params.mode);
    // startTank leaves the feed fade rising from 0; here inputFade alone shapes the start.
    tanks[0].feedFade.setCurrentAndTargetValue (1.0f);

    inputFade.setCurrentAndTargetValue (fadeIn ? 0.0f : 1.0f);
    inputFade.setTargetValue (1.0f);
}

// Takes the ramps' current values, not their targets, so that a tank started in the middle of a
// parameter move joins where the other tank is.
void ReverbEngine::startTank (int index, int mode) noexcept
{
    auto& tank = tanks[index];
    tank.configure (mode);
    tank.clear();
    tank.updateCoefficients (decayRamp.getCurrentValue(), darknessRamp.getCurrentValue(),
                             diffusionRamp.getCurrentValue(), sizeRamp.getCurrentValue());
    tank.feedFade.setCurrentAndTargetValue (0.0f);
    tank.feedFade.setTargetValue (1.0f);
    tank.releaseSamples = tank.silentSamples = 0;
    tank.peak = 0.0f;
    // A tank that was forced out ended with its tail fade at 0 and would stay mute without this.
    tank.tailFade.setCurrentAndTargetValue (1.0f);
    tank.state = TankState::active;
}

// Called per sub-block while a change is pending. Example: Room rings in tank 0 and Hall plays in
// tank 1. Choosing Void finds tank 0 still releasing, fades it out over 30 ms, and once it is idle
// starts Void there and releases Hall.
void ReverbEngine::followModeChange() noexcept
{
    const auto a = activeTank;
    if (params.mode == tanks[a].mode)
    {
        modeChangePending = false;
        return;
    }

    const auto o = 1 - a;
    auto& other = tanks[o];
    switch (other.state)
    {
        case TankState::idle:
        {
            startTank (o, params.mode);
            auto& old = tanks[a];
            old.state = TankState::releasing;
            old.feedFade.setTargetValue (0.0f);
            old.releaseSamples = old.silentSamples = 0;
            activeTank = o;
            modeChangePending = false;
            break;
        }
        case TankState::fadingOut:
            break; // waits until that tank is idle

        case TankState::active:
        case TankState::releasing:
            // Still ringing from an earlier change: force it out, switch when it is idle.
            other.state = TankState::fadingOut;
            other.tailFade.setTargetValue (0.0f);
            break;
    }
}

// Runs after mixSubBlock, which gathers the peaks tested here. A releasing tank goes idle after an
// unbroken 50 ms at or below 3e-6, about -110 dB (2400 samples at 48 kHz); one still sounding
// after 40 s is faded out.
void ReverbEngine::updateTankStates (int numSamples) noexcept
{
    const auto silenceNeeded = (int) (sampleRate * 0.05);
    const auto releaseLimit = (int) (sampleRate * 40.0);

    for (auto& tank : tanks)
    {
        if (tank.state == TankState::releasing)
        {
            tank.releaseSamples += numSamples;
            if (tank.peak <= 3.0e-6f && ! tank.feedFade.isSmoothing())
                tank.silentSamples += numSamples;
            else
                tank.silentSamples = 0;

            if (tank.silentSamples >= silenceNeeded)
            {
                tank.state = TankState::idle;
            }
            else if (tank.releaseSamples >= releaseLimit)
            {
                tank.state = TankState::fadingOut;
                tank.tailFade.setTargetValue (0.0f);
            }
        }
        else if (tank.state == TankState::fadingOut)
        {
            if (! tank.tailFade.isSmoothing() && tank.tailFade.getCurrentValue() <= 0.0f)
                tank.state = TankState::idle;
        }
    }
}

// True leaves the sub-block's samples as they are, which is the dry signal. The ramps still
// advance, so that settings changed during bypass can settle before it ends.
bool ReverbEngine::skipWhileBypassed (int n) noexcept
{
    if (! bypassedAndSilent)
        return false;
    if (params.bypass)
    {
        sizeRamp.skip (n);
        preDelayRamp.skip (n);
        darknessRamp.skip (n);
        diffusionRamp.skip (n);
        widthRamp.skip (n);
        mixRamp.skip (n);
        outputRamp.skip (n);
        activeRamp.skip (n);
        decayRamp.skip (n);
        return true;
    }
    // The lines and tanks may still hold sound from before the bypass; drop it and fade the input
    // in.
    clear (true);
    bypassedAndSilent = false;
    return false;
}

// Must run before fillRampRows, which advances the size ramp: the size used here is the one at the
// sub-block's start, while the other three are values at its end.
void ReverbEngine::updateSubBlockCoefficients (int n) noexcept
{
    const auto decay = decayRamp.skip (n);
    const auto darkness = darknessRamp.skip (n);
    const auto diffusion = diffusionRamp.skip (n);
    const auto size = sizeRamp.getCurrentValue();
    sideLow = orl::dsp::flushDenormal (sideLow);

    for (auto& tank : tanks)
    {
        tank.peak = 0.0f;
        if (tank.state != TankState::idle)
            tank.updateCoefficients (decay, darkness, diffusion, size);
    }
}

void ReverbEngine::fillRampRows (SubBlock& block) noexcept
{
    const auto n = block.n;
    // Fixed for the whole sub-block, so that feeding, running and mixing agree. An idle tank's
    // rows stay unset and must not be read.
    for (int k = 0; k < 2; ++k)
        block.running[k] = tanks[k].state != TankState::idle;
    // A width that holds still for the sub-block needs its law worked out once.
    block.widthSteady = ! widthRamp.isSmoothing();
    // Read, like the flag, before the width row advances the ramp: a ramp ending within this
    // sub-block would otherwise look steady and lose its last steps.
    block.steadyWidth = orl::dsp::WidthGains::of (widthRamp.getCurrentValue());

    orl::dsp::fillRampRow (sizeRamp, block.sizes, n);
    orl::dsp::fillRampRow (preDelayRamp, block.preDelays, n);
    orl::dsp::fillRampRow (widthRamp, block.widths, n);
    orl::dsp::fillRampRow (mixRamp, block.mixes, n);
    orl::dsp::fillRampRow (outputRamp, block.gains, n);
    orl::dsp::fillRampRow (activeRamp, block.actives, n);
    orl::dsp::fillRampRow (inputFade, block.inputGains, n);
    for (int k = 0; k < 2; ++k)
        if (block.running[k])
        {
            orl::dsp::fillRampRow (tanks[k].feedFade, block.feedFades[k], n);
            orl::dsp::fillRampRow (tanks[k].tailFade, block.tailFades[k], n);
        }
}

void ReverbEngine::feedTanks (const float* left, const float* right, SubBlock& block) noexcept
{
    for (int t = 0; t < block.n; ++t)
    {
        const auto i = block.start + t;
        const auto d = block.preDelays[t];

        // A non-finite input sample counts as silence, so it reaches neither the tank nor the
        // host's mix through the dry path.
        const auto inL = std::isfinite (left[i]) ? left[i] : 0.0f;
        const auto inR = std::isfinite (right[i]) ? right[i] : 0.0f;
        block.dryL[t] = inL;
        block.dryR[t] = inR;
        const auto g = block.inputGains[t];
        const auto xL = g * inL;
        const auto xR = g * inR;

        // Below one sample the read interpolates towards the sample about to be pushed.
        auto readPreDelay = [d] (const orl::dsp::DelayLine& line, float x)
        {
            return d >= 1.0f ? line.readLinear (d) : x + (line.tap (1) - x) * d;
        };
        // Each line is read before its push, so tap (1) is still the previous sample: d = 0.5
        // gives the mean of it and x, d = 0 gives x itself.
        const auto pL = readPreDelay (preDelay[0], xL);
        preDelay[0].push (xL);
        const auto pR = readPreDelay (preDelay[1], xR);
        preDelay[1].push (xR);

        for (int k = 0; k < 2; ++k)
        {
            if (! block.running[k])
                continue;
            // Applied after the pre-delay, so a released tank also stops receiving what still
            // waits in the shared lines.
            const auto fi = block.feedFades[k][t];
            block.tankIn[k][0][t] = pL * fi;
            block.tankIn[k][1][t] = pR * fi;
        }
    }
}

void ReverbEngine::runTanks (SubBlock& block) noexcept
{
    for (int k = 0; k < 2; ++k)
        if (block.running[k])
            tanks[k].processBlock (block.tankIn[k][0], block.tankIn[k][1], block.sizes, block.tankOut[k][0],
                                   block.tankOut[k][1], block.n);
}

bool ReverbEngine::mixSubBlock (float* left, float* right, bool oneChannel, const SubBlock& block) noexcept
{
    // First, frame by frame, what feeds back or is tested per frame: the tanks' sum, their peaks,
    // the side low-pass. Then the rest of the output stage, four frames at a time.
    constexpr int capacity = SubBlock::capacity;
    alignas (16) float mids[capacity], sides[capacity], sideLows[capacity];
    alignas (16) float widths[capacity], narrows[capacity], norms[capacity];
    auto nonFinite = false;
    const auto n = block.n;
    for (int t = 0; t < n; ++t)
    {
        auto wetL = 0.0f, wetR = 0.0f;
        for (int k = 0; k < 2; ++k)
        {
            if (! block.running[k])
                continue;
            const auto oL = block.tankOut[k][0][t], oR = block.tankOut[k][1][t];
            wetL += oL * block.tailFades[k][t];
            wetR += oR * block.tailFades[k][t];
            tanks[k].peak = std::max ({ tanks[k].peak, std::abs (oL), std::abs (oR) });
        }

        // A NaN or infinity in either channel makes the sum non-finite. The frame is silenced
        // before the side low-pass, whose state would otherwise carry it into later frames.
        if (! std::isfinite (wetL + wetR))
        {
            wetL = wetR = 0.0f;
            nonFinite = true;
        }

        orl::dsp::splitSide (wetL, wetR, sideLow, sideCoefficient, mids[t], sides[t]);
        sideLows[t] = sideLow;

        const auto w = block.widthSteady ? block.steadyWidth : orl::dsp::WidthGains::of (block.widths[t]);
        widths[t] = w.width;
        narrows[t] = w.narrow;
        norms[t] = w.norm;
    }

    using orl::dsp::Float4;
    auto* const out = left + block.start;
    auto* const outRight = right + block.start;
    int t = 0;
    for (; t + 4 <= n; t += 4)
    {
        // t is a multiple of 4 and the rows are 16-byte aligned, so aligned loads work; the
        // caller's buffer promises no alignment, hence the unaligned stores.
        auto row = [t] (const float* r)
        { return Float4::load_aligned (r + t); };
        Float4 l, r;
        orl::dsp::mixAfterSideSplit (row (mids), row (sides), row (sideLows), row (widths), row (narrows), row (norms),
                                     row (block.mixes), row (block.gains), row (block.actives), row (block.dryL),
                                     row (block.dryR), oneChannel, l, r);
        l.store_unaligned (out + t);
        if (! oneChannel)
            r.store_unaligned (outRight + t);
    }
    for (; t < n; ++t)
    {
        float l, r;
        orl::dsp::mixAfterSideSplit (mids[t], sides[t], sideLows[t], widths[t], narrows[t], norms[t], block.mixes[t],
                                     block.gains[t], block.actives[t], block.dryL[t], block.dryR[t], oneChannel, l,
                                     r);
        out[t] = l;
        if (! oneChannel)
            outRight[t] = r;
    }
    return nonFinite;
}

// Cuts the buffer into sub-blocks, 100 samples becoming 32, 32, 32 and 4. An unprepared engine
// returns with the samples untouched.
void ReverbEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();
    if (! prepared || numChannels <= 0 || numSamples <= 0)
        return;

    const auto oneChannel = numChannels == 1;
    auto* left = buffer.getWritePointer (0);
    auto* right = oneChannel ? left : buffer.getWritePointer (1);
    auto nonFinite = false;

    for (int start = 0; start < numSamples; start += subBlockSize)
    {
        const auto n = std::min (subBlockSize, numSamples - start);
        if (skipWhileBypassed (n))
            continue;

        if (modeChangePending)
            followModeChange();
        updateSubBlockCoefficients (n);

        // First the inputs of the sub-block, then each tank over all of it, then the output stage:
        // nothing a tank receives depends on what it gives back.
        SubBlock block;
        block.start = start;
        block.n = n;
        fillRampRows (block);
        feedTanks (left, right, block);
        runTanks (block);
        nonFinite |= mixSubBlock (left, right, oneChannel, block);

        updateTankStates (n);
        // Skipping begins once the active ramp has reached 0; earlier it would cut the wet sound
        // off abruptly.
        if (params.bypass && ! activeRamp.isSmoothing() && activeRamp.getCurrentValue() <= 0.0f)
            bypassedAndSilent = true;
    }

    // The wet sound of the affected frames is already silent; this restart empties the tanks so
    // that bad values cannot recirculate.
    if (nonFinite)
        clear (false);
}
} // namespace orvolt
