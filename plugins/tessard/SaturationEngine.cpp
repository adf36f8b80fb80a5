/*
 * Turns host blocks into saturated audio in chunks of at most 32 samples, working in place.
 * setParameters only sets ramp targets; each chunk then advances the ramps, fills per-sample
 * control rows, shapes the signal at the active oversampling rate, and blends it with a dry copy
 * delayed by the same latency. prepare must succeed before audio is processed, since it builds the
 * oversamplers, delay lines and rate-dependent coefficients. Filter and shaper memories persist
 * from chunk to chunk, and a change of oversampling passes through a fade-out, mute and fade-in
 * kept in switchState.
 */
#include "SaturationEngine.h"

#include "AutoGainTable.h"
#include "Shapers.h"
#include "core/dsp/Denormals.h"
#include "core/dsp/OnePole.h"
#include "core/dsp/PowerOfTwo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessard
{
namespace
{
float unitClamp (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }

// Copies the five coefficients and nothing else, so a redesign between chunks leaves the target
// filter's running memory in place.
void copyCoefficients (orl::dsp::Biquad& target, const orl::dsp::Biquad& source) noexcept
{
    target.b0 = source.b0;
    target.b1 = source.b1;
    target.b2 = source.b2;
    target.a1 = source.a1;
    target.a2 = source.a2;
}

// The switch fades last 3 ms.
float fadeStep (double sampleRate) noexcept { return 1.0f / (float) (sampleRate * 0.003); }
} // namespace

SaturationEngine::SaturationEngine() = default;
SaturationEngine::~SaturationEngine() = default;

// The length must be a power of two because reads and writes wrap with a bit mask instead of a
// modulo. A latency of 40 asks for more than 72 samples and gives 128, so the mask is 127.
int SaturationEngine::dryDelayLengthFor (int largestLatency) noexcept
{
    return (int) orl::dsp::powerOfTwoAbove ((std::uint32_t) std::max (0, largestLatency) + 32u);
}

void SaturationEngine::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
    {
        // Nothing sensible can be built: pass audio through untouched, with no latency.
        prepared = false;
        for (auto& l : latency)
            l.store (0);
        return;
    }

    sampleRate = newSampleRate;
    // The returned table is ignored: the call makes the slow first measurement happen here instead
    // of at the first gain lookup during processing.
    autoGainTable();

    latency[0].store (0);
    for (int index = 1; index <= 2; ++index)
    {
        // The index is the exponent of the factor, so 1 gives 2x and 2 gives 4x. Slot 0 stays
        // null, which processOneChunk takes as no oversampling. The last argument asks for a
        // whole-sample latency, which the dry delay can match exactly.
        auto os = std::make_unique<juce::dsp::Oversampling<float>> (
            2, (size_t) index, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
        os->initProcessing ((size_t) maxChunk);
        latency[(size_t) index].store (juce::roundToInt (os->getLatencyInSamples())); // halves to even
        oversamplers[(size_t) index] = std::move (os);
    }

    // One delay length serves all three settings, so switching the oversampling later needs no
    // allocation, only another read offset.
    const auto largest = std::max ({ latency[0].load(), latency[1].load(), latency[2].load() });
    const auto length = dryDelayLengthFor (largest);
    for (auto& d : dryDelay)
        d.assign ((size_t) length, 0.0f);
    dryMask = length - 1;

    // Each envelope coefficient is the share of the remaining distance covered per sample for a
    // given time constant. At 48 kHz, 5 ms is 240 samples, giving 1 - exp(-1/240), about 0.0042.
    slowAttack = orl::dsp::oneMinusFloatExp (-1.0 / (0.005 * sampleRate));
    slowRelease = orl::dsp::oneMinusFloatExp (-1.0 / (0.15 * sampleRate));
    fastAttack = orl::dsp::oneMinusFloatExp (-1.0 / (0.0003 * sampleRate));
    fastRelease = orl::dsp::oneMinusFloatExp (-1.0 / (0.015 * sampleRate));
    gateSmoothing = orl::dsp::oneMinusFloatExp (-1.0 / (0.003 * sampleRate));
    dcCoefficient = orl::dsp::onePoleCoefficientOfFloatExp (10.0, sampleRate);

    lfos[0].init (sampleRate, 5.3f, 3);
    lfos[1].init (sampleRate, 7.9f, 17);
    lfos[2].init (sampleRate, 9.7f, 29);

    for (auto* r : { &driveRamp, &textureRamp, &toneRamp, &bodyRamp, &dynamicsRamp, &autoGainRamp })
        r->reset (sampleRate, 0.05);
    for (auto* r : { &mixRamp, &outputRamp, &wetRamp })
        r->reset (sampleRate, 0.02);
    for (auto& r : modeWeightRamps)
        r.reset (sampleRate, 0.03);

    // The default key has oversampling -1, which no active index equals, so the next
    // updateCoefficients is forced to design the filters. prepared must be set before reset, which
    // otherwise returns before clearing any state.
    designKey = {};
    prepared = true;
    reset();
}

// Nothing audible changes here: the values become ramp targets that later chunks move towards.
// Bypass is just a wet target of 0, so the processing keeps running behind it. The oversampling
// index is clamped because it is used as an array index and a shift count, and processOneChunk
// acts on it only when no switch is under way.
void SaturationEngine::setParameters (const ParameterSnapshot& snapshot)
{
    params = snapshot;
    params.oversampling = juce::jlimit (0, 2, snapshot.oversampling);

    driveRamp.setTargetValue (unitClamp (snapshot.drive));
    textureRamp.setTargetValue (unitClamp (snapshot.texture));
    toneRamp.setTargetValue (unitClamp (snapshot.tone));
    bodyRamp.setTargetValue (unitClamp (snapshot.body));
    dynamicsRamp.setTargetValue (unitClamp (snapshot.dynamics));
    mixRamp.setTargetValue (unitClamp (snapshot.mix));
    outputRamp.setTargetValue (snapshot.outputGain);
    wetRamp.setTargetValue (snapshot.bypass ? 0.0f : 1.0f);
    for (int m = 0; m < 3; ++m)
        modeWeightRamps[m].setTargetValue (snapshot.mode == m ? 1.0f : 0.0f);
}

// Uses the targets of drive and the mode weights, not their current values, so the result is where
// the gain should end up and autoGainRamp does the smoothing. After a change to Grit the weight
// targets are 0, 1 and 0, and the sum is Grit's table entry alone.
float SaturationEngine::combinedAutoGain (float texture) const noexcept
{
    // With auto gain off the drive-0 compensation still applies.
    const auto drive = params.autoGain ? driveRamp.getTargetValue() : 0.0f;
    auto sum = 0.0f;
    for (int m = 0; m < 3; ++m)
        if (const auto w = modeWeightRamps[m].getTargetValue(); w != 0.0f)
            sum += w * autoGainFor (m, drive, texture);
    return sum;
}

// Jumps every ramp to its target, so the next chunk starts without a glide. This part also works
// before prepare; the rest needs the built engine. A pending oversampling change is adopted at
// once, without the fades.
void SaturationEngine::reset()
{
    for (auto* r : { &driveRamp, &textureRamp, &toneRamp, &bodyRamp, &dynamicsRamp, &mixRamp, &outputRamp,
                     &wetRamp, &autoGainRamp, &modeWeightRamps[0], &modeWeightRamps[1], &modeWeightRamps[2] })
        r->setCurrentAndTargetValue (r->getTargetValue());

    if (! prepared)
        return;

    activeOversampling = params.oversampling;
    switchState = running;
    switchGain = 1.0f;

    // Must follow the loop above and the new activeOversampling: the auto gain target is derived
    // from the other parameters, so snapping it to its own old target would not be enough.
    autoGainRamp.setCurrentAndTargetValue (combinedAutoGain (textureRamp.getTargetValue()));

    slowEnvelope = 0.0f;
    fastEnvelope = 0.0f;
    gate = 1.0f;
    clearState();
}

// Empties the audio memories but leaves the ramps, the LFOs and the oversampling switch where they
// are, so it can run in the middle of playback. The closing updateCoefficients returns early when
// the design inputs are unchanged, so the filters have to keep their coefficients through clear().
void SaturationEngine::clearState()
{
    for (auto& ch : channels)
    {
        ch.inputHighPass.clear();
        ch.bodyPeak.clear();
        ch.toneLowPass.clear();
        ch.dcState = 0.0f;
    }
    resetOversamplers();

    for (auto& d : dryDelay)
        std::fill (d.begin(), d.end(), 0.0f);
    dryWrite = 0;

    // The envelopes and the gate take the input too: a non-finite sample must not stay in them.
    slowEnvelope = 0.0f;
    fastEnvelope = 0.0f;
    gate = 1.0f;

    updateCoefficients();
}

// The shaper memories are cleared together with the oversamplers because they run at the
// oversampled rate and belong to the same stretch of signal. The null test covers calls made
// before prepare has built anything.
void SaturationEngine::resetOversamplers()
{
    for (int index = 1; index <= 2; ++index)
        if (oversamplers[(size_t) index] != nullptr)
            oversamplers[(size_t) index]->reset();

    for (auto& ch : channels)
    {
        ch.gritLow = 0.0f;
        ch.brokenLow = 0.0f;
        ch.brokenEnvelope = 0.0f;
    }
}

int SaturationEngine::latencyFor (int index) const noexcept
{
    return index >= 0 && index <= 2 ? latency[(size_t) index].load() : 0;
}

bool SaturationEngine::DesignKey::operator== (const DesignKey& other) const noexcept
{
    return sampleRate == other.sampleRate && oversampling == other.oversampling && tone == other.tone
        && body == other.body && texture == other.texture && weights[0] == other.weights[0]
        && weights[1] == other.weights[1] && weights[2] == other.weights[2];
}

// Runs once per chunk, and also after a clear or a rate switch. The denormal flush comes before
// the early return because decaying states need it even when no parameter moves.
void SaturationEngine::updateCoefficients() noexcept
{
    for (auto& ch : channels)
    {
        ch.dcState = orl::dsp::flushDenormal (ch.dcState);
        ch.gritLow = orl::dsp::flushDenormal (ch.gritLow);
        ch.brokenLow = orl::dsp::flushDenormal (ch.brokenLow);
        ch.brokenEnvelope = orl::dsp::flushDenormal (ch.brokenEnvelope);
    }

    DesignKey key;
    key.sampleRate = sampleRate;
    key.oversampling = activeOversampling;
    key.tone = toneRamp.getCurrentValue();
    key.body = bodyRamp.getCurrentValue();
    key.texture = textureRamp.getCurrentValue();
    for (int m = 0; m < 3; ++m)
        key.weights[m] = modeWeightRamps[m].getCurrentValue();
    if (key == designKey)
        return; // the same inputs give the same coefficients
    designKey = key;

    const auto osRate = (double) (1 << activeOversampling) * sampleRate;

    // During a mode crossfade the cutoff is the weighted mean of the modes' cutoffs: weights 0.25
    // and 0.75 on 8000 Hz and 4000 Hz give 5000 Hz. The clamp keeps it between 200 Hz and 0.45 of
    // the host rate, 21600 Hz at 48 kHz, below Nyquist.
    auto cutoff = 0.0;
    for (int m = 0; m < 3; ++m)
        if (key.weights[m] != 0.0f)
            cutoff += (double) key.weights[m] * toneCutoff (m, key.tone);
    cutoff = cutoff < 200.0 ? 200.0 : std::min (cutoff, 0.45 * sampleRate);

    // Body moves two filters at once. The high-pass corner falls from 150 Hz at 0 through 75 Hz at
    // 0.5 to 37.5 Hz at 1, while the factor given to the 200 Hz peak rises from about 0.77 through
    // exactly 1 to about 1.30.
    const auto b = (double) key.body;
    orl::dsp::Biquad highPass, peak, lowPass;
    highPass.designHighPass (150.0 * std::pow (4.0, -b), sampleRate, 2.0 * 0.7071);
    peak.designPeak (200.0, sampleRate, 1.4, std::pow (10.0, (b - 0.5) * 9.0 / 40.0));
    lowPass.designLowPass (cutoff, sampleRate, 1.2);

    for (auto& ch : channels)
    {
        copyCoefficients (ch.inputHighPass, highPass);
        copyCoefficients (ch.bodyPeak, peak);
        copyCoefficients (ch.toneLowPass, lowPass);
    }

    // These one-poles run inside the oversampler, so they are designed for its rate: index 2 at a
    // 48 kHz host means 192 kHz. Grit's split moves from 90 Hz at texture 0 to 790 Hz at texture
    // 1.
    const auto t = key.texture;
    gritSplit = orl::dsp::onePoleCoefficientOfFloatExp ((double) (700.0f * t + 90.0f), osRate);
    brokenSplit = orl::dsp::onePoleCoefficientOfFloatExp (220.0, osRate);
    brokenEnvelopeCoefficient = orl::dsp::onePoleCoefficientOfFloatExp (40.0, osRate);
}

// A null second channel is treated as mono. The pointers are copied to a local array so that
// advancing them leaves the caller's array alone. A run of 70 samples becomes chunks of 32, 32 and
// 6.
void SaturationEngine::processChunk (float* const* channelData, int channelCount, int numSamples) noexcept
{
    if (! prepared || channelData == nullptr || channelData[0] == nullptr || numSamples <= 0 || channelCount <= 0)
        return;

    float* io[2] = { channelData[0], channelCount >= 2 ? channelData[1] : nullptr };
    const auto count = io[1] != nullptr ? 2 : 1;

    for (int start = 0; start < numSamples; start += maxChunk)
    {
        processOneChunk (io, count, std::min (maxChunk, numSamples - start));
        io[0] += maxChunk;
        if (io[1] != nullptr)
            io[1] += maxChunk;
    }
}

void SaturationEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = std::min (buffer.getNumChannels(), 2);
    if (channels > 0)
        processChunk (buffer.getArrayOfWritePointers(), channels, buffer.getNumSamples());
}

// n must not exceed maxChunk, the size of the row buffers. The order is fixed: ramps,
// coefficients, per-sample controls, shaping, output blend, switch fade, copy out. A new
// oversampling request starts a fade only from the running state; one that arrives during a switch
// is picked up later.
void SaturationEngine::processOneChunk (float* const* io, int channelCount, int n) noexcept
{
    if (switchState == running && params.oversampling != activeOversampling)
    {
        switchState = fadingOut;
        switchStep = -fadeStep (sampleRate);
    }

    // These four are read once per chunk, so they jump ahead by n samples and the whole chunk uses
    // the value at its end. The skip has to precede updateCoefficients, which reads the current
    // values.
    textureRamp.skip (n);
    toneRamp.skip (n);
    bodyRamp.skip (n);
    dynamicsRamp.skip (n);

    updateCoefficients();

    const auto t = textureRamp.getCurrentValue();
    const auto dyn = dynamicsRamp.getCurrentValue();
    const auto shape = ShaperTexture::at (t);
    // Dynamics 0.5 gives exponent 0 and so no level dependence; 0 gives -0.45 and 1 gives 0.6.
    // Below the middle, louder input gets less drive, and above it more.
    const auto dynamicsExponent = dyn < 0.5f ? (dyn - 0.5f) * 0.9f : (dyn - 0.5f) * 1.2f;
    const float crestExponent[3] = { -0.35f * dyn, 0.5f * dyn, 0.25f * dyn };
    const auto starve = t > 0.4f;
    // -62 dB at texture 0.4 rising to -32 dB at texture 1.
    const auto chokeLevel = starve ? std::exp (((t - 0.4f) * 30.0f / 0.6f - 62.0f) * 0.11512925f) : 0.0f;
    const auto dryLatency = latency[(size_t) activeOversampling].load (std::memory_order_relaxed);

    autoGainRamp.setTargetValue (combinedAutoGain (t));

    // With one channel both pointers read the same input, so everything up to the final copy can
    // assume two channels.
    const auto* in0 = io[0];
    const auto* in1 = channelCount > 1 ? io[1] : io[0];

    // The drive ramp mostly holds still, and so do the three drive gains.
    float heldDrive = std::numeric_limits<float>::quiet_NaN();
    float driveGains[3] {};

    // The recurrences run in locals: the compiler cannot tell that the stores to the chunk rows
    // leave the members alone, and would otherwise reload them every sample.
    auto slow = slowEnvelope, fast = fastEnvelope, g = gate;
    auto highPass0 = channels[0].inputHighPass, highPass1 = channels[1].inputHighPass;
    auto write = dryWrite;
    for (int i = 0; i < n; ++i)
    {
        const auto x0 = in0[i];
        const auto x1 = in1[i];

        dryDelay[0][(size_t) write] = x0;
        dryDelay[1][(size_t) write] = x1;
        // The write comes first, so a latency of 0 reads back the current sample. The mask also
        // wraps negative offsets: write 3 with latency 10 and mask 63 gives -7 & 63 = 57.
        const auto r = (size_t) ((write - dryLatency) & dryMask);
        dry[0][i] = dryDelay[0][r];
        dry[1][i] = dryDelay[1][r];
        write = (write + 1) & dryMask;

        const auto h0 = highPass0.process (x0);
        const auto h1 = highPass1.process (x1);
        wet[0][i] = h0;
        wet[1][i] = h1;

        // The louder channel drives both envelopes, so left and right get the same shaper gain and
        // gate, which keeps the stereo balance.
        const auto peak = std::max (std::abs (h0), std::abs (h1));
        slow += (peak - slow) * (peak > slow ? slowAttack : slowRelease);
        fast += (peak - fast) * (peak > fast ? fastAttack : fastRelease);

        const auto drive = driveRamp.getNextValue();
        // The level is measured against 1/8, where the gain is 1. A slow envelope of 0.5 gives
        // 4^-0.45, about 0.54, at dynamics 0, and 4^0.6, about 2.3 and clamped to 2, at dynamics
        // 1. The 1e-4 floor keeps silence from raising zero to a negative power.
        const auto dynamicsGain = dynamicsExponent == 0.0f
                                    ? 1.0f
                                    : juce::jlimit (0.25f, 2.0f,
                                                    std::pow (std::max (1.0e-4f, slow) * 8.0f,
                                                              dynamicsExponent));
        // Compares the fast envelope with the slow one to detect attacks. At dynamics 1 a full
        // crest of 3 scales Grit by 3^0.5, about 1.73, but Warm by 3^-0.35, about 0.68.
        const auto crest = juce::jlimit (1.0f, 3.0f, fast / (slow + 1.0e-5f));

        // heldDrive starts as NaN, which equals nothing, so the first sample of each chunk fills
        // driveGains.
        if (! (drive == heldDrive))
        {
            heldDrive = drive;
            for (int m = 0; m < 3; ++m)
                driveGains[m] = decibelsToGain (driveDecibels (m, drive));
        }

        for (int m = 0; m < 3; ++m)
        {
            // The weight ramp is advanced even for a silent mode; skipping it would put the three
            // weights out of step.
            const auto w = modeWeightRamps[m].getNextValue();
            modeWeights[m][i] = w;
            auto gain = 0.0f;
            if (w > 0.0f)
            {
                // pow (1, y) and pow (x, 0) are exactly 1: a clamped crest or a zero exponent needs no pow.
                const auto e = crestExponent[m];
                gain = driveGains[m] * dynamicsGain * (crest == 1.0f || e == 0.0f ? 1.0f : std::pow (crest, e));
            }
            shaperGains[m][i] = gain;
        }

        const auto lfo1 = lfos[0].next();
        controls[0][i] = lfo1;
        controls[1][i] = lfos[1].next();
        controls[2][i] = lfos[2].next();

        auto gateTarget = 1.0f;
        if (starve)
        {
            // The gate opens along a smoothstep as the slow envelope goes from 0.5 to 1.5 times
            // the LFO-modulated choke level. A ratio of 1 gives v = 0.5 and a half-open gate; 1.25
            // gives v = 0.75 and about 0.84. Only Broken is multiplied by it.
            const auto v = juce::jlimit (0.0f, 1.0f, slow / ((t * 0.6f * lfo1 + 1.0f) * chokeLevel) - 0.5f);
            gateTarget = (3.0f - 2.0f * v) * (v * v);
        }
        g += (gateTarget - g) * gateSmoothing;
        controls[3][i] = g;

        controls[4][i] = mixRamp.getNextValue();
        controls[5][i] = outputRamp.getNextValue();
        controls[6][i] = wetRamp.getNextValue();
        controls[7][i] = autoGainRamp.getNextValue();
    }

    slowEnvelope = slow;
    fastEnvelope = fast;
    gate = g;
    channels[0].inputHighPass = highPass0;
    channels[1].inputHighPass = highPass1;
    dryWrite = write;

    // At 1x upBlock refers to the wet rows themselves, so the shapers write straight into them;
    // otherwise it is the oversampler's own storage and must be brought back by
    // processSamplesDown.
    float* wetChannels[2] = { wet[0], wet[1] };
    juce::dsp::AudioBlock<float> block (wetChannels, 2, (size_t) n);
    auto* oversampler = oversamplers[(size_t) activeOversampling].get();
    const auto shift = oversampler != nullptr ? activeOversampling : 0;
    auto upBlock = oversampler != nullptr ? oversampler->processSamplesUp (block) : block;
    const auto upCount = n << shift;

    // Outside the mode crossfades every mode is either on or off for the whole chunk, and the
    // shapers run as separate passes with no per-sample tests of the weights.
    bool active[3];
    // A chunk lying wholly inside a crossfade also counts as steady, with two modes active, since
    // shapeSteady applies the weights per sample. Only a chunk where some weight is zero for part
    // of its length takes the slower loop below.
    auto steady = true;
    for (int m = 0; m < 3; ++m)
    {
        auto on = 0;
        for (int i = 0; i < n; ++i)
            on += modeWeights[m][i] > 0.0f ? 1 : 0;
        active[m] = on == n;
        steady = steady && (on == 0 || on == n);
    }

    // Only shapeSteady reads these rows, so they are filled only when it will run Broken. At 4x
    // this works out each term once for four shaper samples.
    if (steady && active[2])
    {
        for (int i = 0; i < n; ++i)
        {
            const auto lfo1 = controls[0][i];
            brokenTerms[0][i] = brokenFoldAmplitude (t, lfo1);
            brokenTerms[1][i] = brokenLowClipLevel (t, controls[1][i]);
            brokenTerms[2][i] = brokenHighClipLevel (t, lfo1);
            brokenTerms[3][i] = brokenKeep (t, controls[2][i]);
            brokenTerms[4][i] = brokenLowGain (t, controls[2][i]);
        }
    }

    if (steady)
    {
        float* up[2] = { upBlock.getChannelPointer (0), upBlock.getChannelPointer (1) };
        shapeSteady (up, active, shape, n, shift);
    }

    // j >> shift finds the host sample that an oversampled one belongs to: at 4x, samples 4 to 7
    // use controls of sample 1. A mode of zero weight is skipped and its memory stays as it was.
    for (int c = 0; c < 2 && ! steady; ++c)
    {
        auto* s = upBlock.getChannelPointer ((size_t) c);
        auto& ch = channels[c];
        for (int j = 0; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            const auto x = s[j];
            auto y = 0.0f;
            if (const auto w = modeWeights[0][idx]; w > 0.0f)
                y += warmShaper (x * shaperGains[0][idx], shape) * w;
            if (const auto w = modeWeights[1][idx]; w > 0.0f)
                y += gritShaper (x * shaperGains[1][idx], ch.gritLow, gritSplit, shape) * w;
            if (const auto w = modeWeights[2][idx]; w > 0.0f)
                y += brokenShaper (x * shaperGains[2][idx], ch.brokenLow, ch.brokenEnvelope, brokenSplit,
                                   brokenEnvelopeCoefficient, controls[0][idx], controls[1][idx], controls[2][idx],
                                   shape)
                     * controls[3][idx] * w;
            s[j] = y;
        }
    }

    if (oversampler != nullptr)
        oversampler->processSamplesDown (block);

    auto nonFinite = false;
    float dcState[2] = { channels[0].dcState, channels[1].dcState };
    orl::dsp::Biquad body[2] = { channels[0].bodyPeak, channels[1].bodyPeak };
    orl::dsp::Biquad tone[2] = { channels[0].toneLowPass, channels[1].toneLowPass };
    for (int i = 0; i < n; ++i)
    {
        const auto M = controls[4][i];
        const auto O = controls[5][i];
        const auto W = controls[6][i];
        const auto G = controls[7][i];
        // Both channels in one pass, so their filter chains overlap in the pipeline.
        for (int c = 0; c < 2; ++c)
        {
            auto x = wet[c][i];
            const auto d = dry[c][i];
            // The one-pole follows the slow offset that asymmetric shaping can add, and
            // subtracting it acts as a 10 Hz high-pass. It runs before the body and tone filters.
            dcState[c] += (x - dcState[c]) * dcCoefficient;
            x = x - dcState[c];
            const auto y = tone[c].process (body[c].process (x));
            // Written so that W = 0 gives exactly d, and M = 0 exactly d * O.
            auto out = ((y * G * M + (1.0f - M) * d) * O - d) * W + d;
            // A non-finite result is replaced by the delayed dry sample. The bad value may already
            // be in the filter memories and would recirculate, so the flag has them cleared once
            // the chunk is finished.
            if (! std::isfinite (out))
            {
                out = d;
                nonFinite = true;
            }
            wet[c][i] = out;
        }
    }
    for (int c = 0; c < 2; ++c)
    {
        channels[c].dcState = dcState[c];
        channels[c].bodyPeak = body[c];
        channels[c].toneLowPass = tone[c];
    }

    // The fade covers the dry signal too, because the dry delay's read offset jumps when the
    // latency changes. At 48 kHz the 3 ms fade takes 144 samples, so it spans five full chunks.
    if (switchState != running)
    {
        for (int i = 0; i < n; ++i)
        {
            switchGain = switchState == muted ? 0.0f : juce::jlimit (0.0f, 1.0f, switchGain + switchStep);
            wet[0][i] *= switchGain;
            wet[1][i] *= switchGain;
        }
    }

    for (int c = 0; c < channelCount; ++c)
        std::memcpy (io[c], wet[c], sizeof (float) * (size_t) n);

    advanceSwitch (n);

    // This must come last: the chunk has written its local filter copies back by now, and an
    // earlier clear would be overwritten by them.
    if (nonFinite)
        clearState();
}

// Adds up the active modes in shaped and copies the sum over s only at the end, because each mode
// needs the unshaped input. Grit and Broken share shaperLow and shaperHigh, so one must be fully
// summed before the other starts. brokenTerms has to be filled beforehand when Broken is active.
void SaturationEngine::shapeSteady (float* const* s, const bool* active, const ShaperTexture& shape, int n,
                                    int shift) noexcept
{
    // Both channels go through each pass together: the one-pole recurrences are bound by their
    // latency, and two independent chains fill each other's gaps.
    const auto upCount = n << shift;
    auto* const s0 = s[0];
    auto* const s1 = s[1];
    auto* const sum0 = shaped[0];
    auto* const sum1 = shaped[1];
    // The sum starts from +0, as in the crossfading loop, so a -0 from a shaper comes out as +0.
    std::fill (sum0, sum0 + upCount, 0.0f);
    std::fill (sum1, sum1 + upCount, 0.0f);

    if (active[0])
        for (int j = 0; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            const auto g = shaperGains[0][idx];
            const auto w = modeWeights[0][idx];
            sum0[j] += warmShaper (s0[j] * g, shape) * w;
            sum1[j] += warmShaper (s1[j] * g, shape) * w;
        }

    if (active[1])
    {
        // The one-pole split is the only recurrence; the limiter's two pows then run free of it.
        auto low0 = channels[0].gritLow;
        auto low1 = channels[1].gritLow;
        for (int j = 0; j < upCount; ++j)
        {
            const auto g = shaperGains[1][j >> shift];
            auto u0 = s0[j] * g;
            auto u1 = s1[j] * g;
            u0 = gritClip (u0);
            u1 = gritClip (u1);
            low0 += (u0 - low0) * gritSplit;
            low1 += (u1 - low1) * gritSplit;
            shaperHigh[0][j] = (u0 - low0) * 3.0f;
            shaperHigh[1][j] = (u1 - low1) * 3.0f;
            shaperLow[0][j] = low0;
            shaperLow[1][j] = low1;
        }
        channels[0].gritLow = low0;
        channels[1].gritLow = low1;

        // Below this size |h|^p is at most 2^-25, so |h|^p + 1 rounds to exactly 1 and the limiter
        // divides by pow (1, 1/p) = 1: h passes unchanged. The margin covers powf's error of under 1 ulp.
        const auto passLimit = 0.99f * (float) std::exp2 (-25.0 / (double) shape.gritExponent);
        // With a gritExponent of 5, for example, the limit is 0.99 * 2^-5, about 0.031, and
        // quieter highs skip both pows.
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < upCount; ++j)
            {
                const auto h = shaperHigh[c][j];
                const auto limited = std::abs (h) < passLimit ? h : gritLimit (h, shape);
                shaped[c][j] += gritOutput (limited, shaperLow[c][j]) * modeWeights[1][j >> shift];
            }
    }

    if (active[2])
    {
        // Three passes: the split recurrence, the tanh/sin work that depends on no earlier
        // sample, then the envelope recurrence.
        const auto t = shape.texture;
        const auto highGain = t * 1.5f + 1.0f;
        auto low0 = channels[0].brokenLow;
        auto low1 = channels[1].brokenLow;
        for (int j = 0; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            const auto g = shaperGains[2][idx];
            const auto A = brokenTerms[0][idx];
            const auto u0 = s0[j] * g;
            const auto u1 = s1[j] * g;
            low0 += (u0 - low0) * brokenSplit;
            low1 += (u1 - low1) * brokenSplit;
            shaperLow[0][j] = low0;
            shaperLow[1][j] = low1;
            shaperHigh[0][j] = brokenFoldInput (u0, low0, highGain, A);
            shaperHigh[1][j] = brokenFoldInput (u1, low1, highGain, A);
        }
        // The split memory is saved before the next pass saturates shaperLow in place, so the
        // recurrence continues from the unsaturated lows.
        channels[0].brokenLow = low0;
        channels[1].brokenLow = low1;

        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < upCount; ++j)
            {
                const auto idx = j >> shift;
                brokenClipped[c][j] = brokenFoldAndClip (shaperHigh[c][j], brokenTerms[0][idx], brokenTerms[1][idx],
                                                         brokenTerms[2][idx], shape);
                shaperLow[c][j] = brokenLowSaturation (shaperLow[c][j]);
            }

        // Depth grows from 0.25 at texture 0 to 0.6 at texture 1. The envelope is updated before
        // brokenOutput uses it, so each output sample sees an envelope that already includes its
        // own level.
        const auto envelopeDepth = t * 0.35f + 0.25f;
        auto envelope0 = channels[0].brokenEnvelope;
        auto envelope1 = channels[1].brokenEnvelope;
        for (int j = 0; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            const auto keep = brokenTerms[3][idx];
            const auto lowGain = brokenTerms[4][idx];
            const auto gate = controls[3][idx];
            const auto w = modeWeights[2][idx];
            const auto clipped0 = brokenClipped[0][j];
            const auto clipped1 = brokenClipped[1][j];
            const auto a0 = std::abs (clipped0);
            const auto a1 = std::abs (clipped1);
            envelope0 += (a0 - envelope0) * brokenEnvelopeCoefficient;
            envelope1 += (a1 - envelope1) * brokenEnvelopeCoefficient;
            const auto y0 = brokenOutput (clipped0, a0, envelope0, envelopeDepth, keep, lowGain, shaperLow[0][j]);
            const auto y1 = brokenOutput (clipped1, a1, envelope1, envelopeDepth, keep, lowGain, shaperLow[1][j]);
            sum0[j] += y0 * gate * w;
            sum1[j] += y1 * gate * w;
        }
        channels[0].brokenEnvelope = envelope0;
        channels[1].brokenEnvelope = envelope1;
    }

    std::memcpy (s0, sum0, sizeof (float) * (size_t) upCount);
    std::memcpy (s1, sum1, sizeof (float) * (size_t) upCount);
}

// Runs after the chunk's fade has been applied, so the state changes only at chunk boundaries and
// the rate never changes within a chunk.
void SaturationEngine::advanceSwitch (int n) noexcept
{
    switch (switchState)
    {
        case fadingOut:
            if (switchGain <= 0.0f)
            {
                activeOversampling = params.oversampling; // the latest request wins
                // The output is silent at this point, so the cleared memories and the jump in dry
                // offset are not heard. updateCoefficients must follow the new index because the
                // shaper one-poles depend on the oversampled rate. The dry delay is not cleared
                // and keeps its history for the new offset.
                resetOversamplers();
                updateCoefficients();
                // The mute lasts the new latency plus 64 samples, giving the emptied oversampler
                // time to fill. Counting starts with the next chunk: at latency 0, two chunks of
                // 32 are silent before the fade-in.
                muteRemaining = latency[(size_t) activeOversampling].load (std::memory_order_relaxed) + 64;
                switchState = muted;
            }
            break;

        case muted:
            muteRemaining -= n;
            if (muteRemaining <= 0)
            {
                switchStep = fadeStep (sampleRate);
                switchState = fadingIn;
            }
            break;

        case fadingIn:
            if (switchGain >= 1.0f)
                switchState = running;
            break;

        default:
            break;
    }
}
} // namespace tessard
