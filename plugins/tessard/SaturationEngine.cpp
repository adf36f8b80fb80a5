/*
 * Saturates one or two channels: the input is high-passed, driven by level-dependent gains, shaped
 * by three crossfading modes at 1x, 2x or 4x the host rate, then filtered, level-compensated and
 * mixed with a dry copy delayed to match. prepare() builds the buffers and must succeed before
 * audio is changed; setParameters() sets ramp targets, and process() cuts the buffer into chunks
 * for processOneChunk(). The stages hand data on through shared member rows (wet, dry, controls,
 * gains), so their order is fixed. A change of oversampling runs through a small state machine
 * that fades out, swaps while silent and fades back in.
 */
#include "SaturationEngine.h"

#include "AutoGainTable.h"
#include "ShaperBatches.h"
#include "Shapers.h"
#include "dsp/Denormals.h"
#include "dsp/OnePole.h"
#include "dsp/PowerOfTwo.h"
#include "dsp/RampRow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tessard
{
namespace
{
float unitClamp (float x) noexcept { return juce::jlimit (0.0f, 1.0f, x); }

// Copies the five coefficients and leaves the filter's memories alone, so a redesign in mid-stream
// does not restart the filter with a click.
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

/** A host-rate row at four oversampled samples from j on. */
orl::dsp::Float4 atRate (const float* row, int j, int shift) noexcept
{
    using orl::dsp::Float4;
    // At 1x the row already has one value per sample. Otherwise each host value is held for 2 or 4
    // samples: with shift 1 and j = 4 the lanes read row[2], row[2], row[3], row[3].
    if (shift == 0)
        return Float4::load_unaligned (row + j);
    return Float4 { row[j >> shift], row[(j + 1) >> shift], row[(j + 2) >> shift], row[(j + 3) >> shift] };
}
} // namespace

SaturationEngine::SaturationEngine() = default;
SaturationEngine::~SaturationEngine() = default;

// The length is a power of two so that the delay can wrap with a mask. The 32 spare samples keep
// it longer than the latency, which stops the write position from overtaking the read position: a
// latency of 60 asks for 92 and gets 128.
int SaturationEngine::dryDelayLengthFor (int largestLatency) noexcept
{
    return (int) orl::dsp::powerOfTwoAbove ((std::uint32_t) std::max (0, largestLatency) + 32u);
}

// Allocates and replaces the oversamplers and delay lines, so it must not overlap with processing.
// It ends in reset(), which snaps the ramps to the targets already set.
void SaturationEngine::prepare (double newSampleRate)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative rates;
    // the second test catches infinity.
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
    {
        // Nothing sensible can be built: pass audio through untouched, with no latency.
        prepared = false;
        for (auto& l : latency)
            l.store (0);
        return;
    }

    sampleRate = newSampleRate;
    // The result is dropped on purpose: asking for the table here makes its slow measurement
    // happen now and not in the first audio chunk.
    autoGainTable();

    // Index 0 is 1x: it gets no oversampler and adds no latency, and shapeOversampled() takes the
    // empty pointer as the sign to work at the host rate.
    latency[0].store (0);
    for (int index = 1; index <= 2; ++index)
    {
        // Two channels and 2^index times the rate. The last two arguments ask for the best filter
        // quality and a whole-sample latency, which the dry delay needs to line up exactly.
        auto os = std::make_unique<juce::dsp::Oversampling<float>> (
            2, (size_t) index, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
        os->initProcessing ((size_t) maxChunk);
        latency[(size_t) index].store (juce::roundToInt (os->getLatencyInSamples())); // halves to even
        oversamplers[(size_t) index] = std::move (os);
    }

    // One delay length serves all three settings, so a switch of oversampling moves only the read
    // offset and needs no allocation while audio runs.
    const auto largest = std::max ({ latency[0].load(), latency[1].load(), latency[2].load() });
    const auto length = dryDelayLengthFor (largest);
    for (auto& d : dryDelay)
        d.assign ((size_t) length, 0.0f);
    dryMask = length - 1;

    // Time constants of the followers: 5 ms up and 150 ms down for the slow one, 0.3 ms and 15 ms
    // for the fast one, 3 ms for the gate. The gap between slow and fast is what reveals a
    // transient in computeShaperGains().
    slowAttack = orl::dsp::oneMinusFloatExp (-1.0 / (0.005 * sampleRate));
    slowRelease = orl::dsp::oneMinusFloatExp (-1.0 / (0.15 * sampleRate));
    fastAttack = orl::dsp::oneMinusFloatExp (-1.0 / (0.0003 * sampleRate));
    fastRelease = orl::dsp::oneMinusFloatExp (-1.0 / (0.015 * sampleRate));
    gateSmoothing = orl::dsp::oneMinusFloatExp (-1.0 / (0.003 * sampleRate));
    // Pole of the 10 Hz tracker whose output filterAndMix() subtracts to remove the offset that
    // the shapers add.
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

    // Forgets the previous design before reset() reaches updateCoefficients(), and marks the
    // engine as prepared first because reset() stops early otherwise.
    designKey = {};
    prepared = true;
    reset();
}

// Sets targets only; the audible values glide there during the following chunks, or jump there in
// reset(). The oversampling request is stored here and picked up by beginChunk().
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
    // Bypass is a glide to the delayed dry signal, so the latency stays the same and the shapers
    // keep running behind it.
    wetRamp.setTargetValue (snapshot.bypass ? 0.0f : 1.0f);
    // One weight heads for 1 and the others for 0, which crossfades the modes. A mode outside the
    // three leaves no weight on, and the wet path then goes silent.
    for (int m = 0; m < modeCount; ++m)
        modeWeightRamps[m].setTargetValue (snapshot.mode == m ? 1.0f : 0.0f);
}

// Works from the targets of drive and mode, not their current values, because autoGainRamp does
// the smoothing of the result. The weight targets are 0 or 1, so the sum is one mode's table
// value, or 0 with no mode selected.
float SaturationEngine::combinedAutoGain (float texture) const noexcept
{
    // With auto gain off the drive-0 compensation still applies.
    const auto drive = params.autoGain ? driveRamp.getTargetValue() : 0.0f;
    auto sum = 0.0f;
    for (int m = 0; m < modeCount; ++m)
        if (const auto w = modeWeightRamps[m].getTargetValue(); w != 0.0f)
            sum += w * autoGainFor (m, drive, texture);
    return sum;
}

// Starts afresh with no glides: ramps jump to their targets and a pending oversampling request
// takes effect without a fade. The ramps come first because clearState() ends in
// updateCoefficients(), which reads their current values.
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

    autoGainRamp.setCurrentAndTargetValue (combinedAutoGain (textureRamp.getTargetValue()));

    slowEnvelope = 0.0f;
    fastEnvelope = 0.0f;
    gate = 1.0f;
    clearState();
}

// Empties the signal memories but leaves the ramps, the LFOs and the switch state running, so
// processOneChunk() can also use it to recover from a non-finite sample without disturbing a
// glide.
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

// Clears just what runs inside the oversampler. advanceSwitch() calls it alone, since the
// host-rate filters and the dry delay stay valid when the inner rate changes.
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

// The index is the oversampling setting: 0 for 1x, 1 for 2x, 2 for 4x. Other values give 0.
int SaturationEngine::latencyFor (int index) const noexcept
{
    return index >= 0 && index <= 2 ? latency[(size_t) index].load() : 0;
}

// Exact comparison is intended: a ramp at rest repeats its value bit for bit, while one in motion
// differs from chunk to chunk and forces a new design.
bool SaturationEngine::DesignKey::operator== (const DesignKey& other) const noexcept
{
    return sampleRate == other.sampleRate && oversampling == other.oversampling && tone == other.tone
        && body == other.body && texture == other.texture && weights[0] == other.weights[0]
        && weights[1] == other.weights[1] && weights[2] == other.weights[2];
}

// Designs the filters and one-pole coefficients from the ramps' current values. beginChunk() calls
// it after skipping the tone, body and texture ramps but before the weight rows are filled, so the
// weights seen here are those at the chunk's start.
void SaturationEngine::updateCoefficients() noexcept
{
    // This stands before the early return so that decaying memories are flushed even while the
    // settings hold still.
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
    for (int m = 0; m < modeCount; ++m)
        key.weights[m] = modeWeightRamps[m].getCurrentValue();
    if (key == designKey)
        return; // the same inputs give the same coefficients
    designKey = key;

    // The shapers' one-poles run inside the oversampler and need its rate: 4x at 48 kHz makes 192
    // kHz. The three biquads below stay at the host rate.
    const auto osRate = (double) (1 << activeOversampling) * sampleRate;

    // The cutoff is the weighted mean of the modes' own cutoffs, so it glides during a crossfade.
    // With no weight on, the sum is 0 and the lower limit of 200 Hz applies; at 48 kHz the upper
    // limit is 21.6 kHz.
    auto cutoff = 0.0;
    for (int m = 0; m < modeCount; ++m)
        if (key.weights[m] != 0.0f)
            cutoff += (double) key.weights[m] * toneCutoff (m, key.tone);
    cutoff = cutoff < 200.0 ? 200.0 : std::min (cutoff, 0.45 * sampleRate);

    const auto b = (double) key.body;
    orl::dsp::Biquad highPass, peak, lowPass;
    // More body lets more lows into the shapers: the corner is 150 Hz at 0, 75 Hz at 0.5 and 37.5
    // Hz at 1.
    highPass.designHighPass (150.0 * std::pow (4.0, -b), sampleRate, 2.0 * 0.7071);
    // A body of 0.5 gives a gain argument of exactly 1, a flat peak; 0 gives about 0.77 and 1
    // about 1.30.
    peak.designPeak (200.0, sampleRate, 1.4, std::pow (10.0, (b - 0.5) * 9.0 / 40.0));
    lowPass.designLowPass (cutoff, sampleRate, 1.2);

    for (auto& ch : channels)
    {
        copyCoefficients (ch.inputHighPass, highPass);
        copyCoefficients (ch.bodyPeak, peak);
        copyCoefficients (ch.toneLowPass, lowPass);
    }

    const auto t = key.texture;
    // The split point moves with texture from 90 Hz at 0 to 790 Hz at 1.
    gritSplit = orl::dsp::onePoleCoefficientOfFloatExp ((double) (700.0f * t + 90.0f), osRate);
    brokenSplit = orl::dsp::onePoleCoefficientOfFloatExp (220.0, osRate);
    brokenEnvelopeCoefficient = orl::dsp::onePoleCoefficientOfFloatExp (40.0, osRate);
}

// Works in place on one or two channels. Until prepare() has succeeded, and for empty or null
// input, it returns with the audio untouched.
void SaturationEngine::processChunk (float* const* channelData, int channelCount, int numSamples) noexcept
{
    if (! prepared || channelData == nullptr || channelData[0] == nullptr || numSamples <= 0 || channelCount <= 0)
        return;

    // The pointers are copied because the loop advances them. A null second pointer counts as mono
    // even if two channels were announced.
    float* io[2] = { channelData[0], channelCount >= 2 ? channelData[1] : nullptr };
    const auto count = io[1] != nullptr ? 2 : 1;

    // The member rows hold maxChunk samples, so longer blocks go through in pieces; the last piece
    // may be shorter.
    for (int start = 0; start < numSamples; start += maxChunk)
    {
        processOneChunk (io, count, std::min (maxChunk, numSamples - start));
        io[0] += maxChunk;
        if (io[1] != nullptr)
            io[1] += maxChunk;
    }
}

// Channels beyond the second are left as they are.
void SaturationEngine::process (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto channels = std::min (buffer.getNumChannels(), 2);
    if (channels > 0)
        processChunk (buffer.getArrayOfWritePointers(), channels, buffer.getNumSamples());
}

// The input is read only in runEnvelopesAndDrive() and overwritten only by the copy near the end,
// which lets both channel paths read io[0] in mono. State changes come last: a switch step or a
// clear takes effect from the next chunk, and this one stays whole.
void SaturationEngine::processOneChunk (float* const* io, int channelCount, int n) noexcept
{
    const auto chunk = beginChunk (n);
    runEnvelopesAndDrive (io, channelCount, n, chunk);
    computeShaperGains (n, chunk);
    shapeOversampled (n, chunk);
    const auto nonFinite = filterAndMix (n);
    applySwitchFade (n);

    for (int c = 0; c < channelCount; ++c)
        std::memcpy (io[c], wet[c], sizeof (float) * (size_t) n);

    advanceSwitch (n);

    if (nonFinite)
        clearState();
}

SaturationEngine::ChunkValues SaturationEngine::beginChunk (int n) noexcept
{
    // A switch starts only from the running state. A request made during the fade-out is taken up
    // by advanceSwitch(); one made later waits until the fade-in is done and then starts a new
    // switch.
    if (switchState == running && params.oversampling != activeOversampling)
    {
        switchState = fadingOut;
        switchStep = -fadeStep (sampleRate);
    }

    // These four are used once per chunk, at their value for the chunk's end. Drive, mix, output,
    // wet, auto gain and the mode weights move per sample instead.
    textureRamp.skip (n);
    toneRamp.skip (n);
    bodyRamp.skip (n);
    dynamicsRamp.skip (n);

    updateCoefficients();

    ChunkValues chunk;
    const auto t = textureRamp.getCurrentValue();
    const auto dyn = dynamicsRamp.getCurrentValue();
    chunk.texture = t;
    chunk.shape = ShaperTexture::at (t);
    // The exponent runs from -0.45 through 0 at the middle to +0.6. Negative values raise quiet
    // passages and lower loud ones; positive values do the reverse.
    chunk.dynamicsExponent = dyn < 0.5f ? (dyn - 0.5f) * 0.9f : (dyn - 0.5f) * 1.2f;
    // Transients get less drive in warm and more in the other two. With dynamics at 1 and the
    // largest crest of 3 the factors are about 0.68, 1.73 and 1.32.
    chunk.crestExponent[warm] = -0.35f * dyn;
    chunk.crestExponent[grit] = 0.5f * dyn;
    chunk.crestExponent[broken] = 0.25f * dyn;
    chunk.starve = starves (t);
    // -62 dB at texture 0.4 rising to -32 dB at texture 1.
    chunk.chokeLevel = chunk.starve ? std::exp (((t - starveTexture) * 30.0f / 0.6f - 62.0f) * 0.11512925f) : 0.0f;
    // Taken from the oversampler in use, not from the requested one, so that dry and wet stay
    // aligned until the swap.
    chunk.dryLatency = latency[(size_t) activeOversampling].load (std::memory_order_relaxed);

    // The target must be set before the auto gain row is filled below.
    autoGainRamp.setTargetValue (combinedAutoGain (t));

    // The ramps at rest fill their rows at once.
    for (int m = 0; m < modeCount; ++m)
        orl::dsp::fillRampRow (modeWeightRamps[m], modeWeights[m], n);
    orl::dsp::fillRampRow (mixRamp, controls[mixRow], n);
    orl::dsp::fillRampRow (outputRamp, controls[outputRow], n);
    orl::dsp::fillRampRow (wetRamp, controls[wetRow], n);
    orl::dsp::fillRampRow (autoGainRamp, controls[autoGainRow], n);
    return chunk;
}

// Does the per-sample work at the host rate: fills the dry, wet, envelope, drive gain, LFO and
// gate rows that the later stages read.
void SaturationEngine::runEnvelopesAndDrive (float* const* io, int channelCount, int n, const ChunkValues& chunk) noexcept
{
    const auto* in0 = io[0];
    // Mono runs the same signal through both paths, which keeps the two-channel code free of
    // special cases; only the first result is copied out.
    const auto* in1 = channelCount > 1 ? io[1] : io[0];
    const auto t = chunk.texture;

    // The drive ramp mostly holds still, and so do the three drive gains.
    float heldDrive = std::numeric_limits<float>::quiet_NaN();

    // The recurrences run in locals: the compiler cannot tell that the stores to the chunk rows
    // leave the members alone, and would otherwise reload them every sample.
    auto slow = slowEnvelope, fast = fastEnvelope, g = gate;
    auto highPass0 = channels[0].inputHighPass, highPass1 = channels[1].inputHighPass;
    auto write = dryWrite;
    for (int i = 0; i < n; ++i)
    {
        const auto x0 = in0[i];
        const auto x1 = in1[i];

        // The sample is stored before the delayed one is read, so a latency of 0 returns the
        // sample itself. The mask also wraps negative offsets: write 5, latency 60 and mask 127
        // read slot 73.
        dryDelay[0][(size_t) write] = x0;
        dryDelay[1][(size_t) write] = x1;
        const auto r = (size_t) ((write - chunk.dryLatency) & dryMask);
        dry[0][i] = dryDelay[0][r];
        dry[1][i] = dryDelay[1][r];
        write = (write + 1) & dryMask;

        const auto h0 = highPass0.process (x0);
        const auto h1 = highPass1.process (x1);
        wet[0][i] = h0;
        wet[1][i] = h1;

        // One level for both channels, the larger of the two, gives them equal gains and keeps the
        // stereo image still.
        const auto peak = std::max (std::abs (h0), std::abs (h1));
        slow += (peak - slow) * (peak > slow ? slowAttack : slowRelease);
        fast += (peak - fast) * (peak > fast ? fastAttack : fastRelease);
        slowRow[i] = slow;
        fastRow[i] = fast;

        const auto drive = driveRamp.getNextValue();
        // The held value starts as NaN, which equals nothing, so the first sample computes its
        // gains and the copy from i - 1 below stays within the row.
        if (! (drive == heldDrive))
        {
            heldDrive = drive;
            for (int m = 0; m < modeCount; ++m)
                driveGains[m][i] = decibelsToGain (driveDecibels (m, drive));
        }
        else
        {
            for (int m = 0; m < modeCount; ++m)
                driveGains[m][i] = driveGains[m][i - 1];
        }

        const auto lfo1 = lfos[0].next();
        controls[lfo1Row][i] = lfo1;
        controls[lfo2Row][i] = lfos[1].next();
        controls[lfo3Row][i] = lfos[2].next();

        auto gateTarget = 1.0f;
        if (chunk.starve)
        {
            // The level is measured against a threshold that lfo1 moves. At half the threshold or
            // less v is 0, at one and a half times it is 1, and the next line bends this into an S
            // curve: a level equal to the threshold gives 0.5.
            const auto v = juce::jlimit (0.0f, 1.0f, slow / ((t * 0.6f * lfo1 + 1.0f) * chunk.chokeLevel) - 0.5f);
            gateTarget = (3.0f - 2.0f * v) * (v * v);
        }
        g += (gateTarget - g) * gateSmoothing;
        controls[gateRow][i] = g;
    }

    slowEnvelope = slow;
    fastEnvelope = fast;
    gate = g;
    channels[0].inputHighPass = highPass0;
    channels[1].inputHighPass = highPass1;
    dryWrite = write;
}

// Multiplies drive, dynamics and crest gain into one input gain per mode and sample. Both envelope
// rows must be complete before this runs.
void SaturationEngine::computeShaperGains (int n, const ChunkValues& chunk) noexcept
{
    // Four samples at a time: the dynamics law and the crest's pow per mode.
    using orl::dsp::Float4;
    const Float4 one (1.0f);
    for (int i = 0; i < n; i += 4)
    {
        const auto slow4 = Float4::load_aligned (slowRow + i);
        const auto fast4 = Float4::load_aligned (fastRow + i);
        auto dynamicsGain = one;
        // The factor 8 puts unity gain at a level of 0.125. With an exponent of 0.6 a level of 0.5
        // gives 4^0.6 = 2.3, held to 2; with -0.45 it gives about 0.54. The floor of 0.0001 keeps
        // silence away from pow.
        if (chunk.dynamicsExponent != 0.0f)
            dynamicsGain = xsimd::min (xsimd::max (batches::positivePow (xsimd::max (Float4 (1.0e-4f), slow4) * Float4 (8.0f),
                                                                         chunk.dynamicsExponent),
                                                   Float4 (0.25f)),
                                       Float4 (2.0f));
        // The ratio of fast to slow envelope is near 1 on steady sound and rises on attacks. The
        // small addend avoids a division by zero in silence.
        const auto crest = xsimd::min (xsimd::max (fast4 / (slow4 + Float4 (1.0e-5f)), one), Float4 (3.0f));
        const auto crestAtRest = crest == one;
        alignas (16) float gains[4];
        for (int m = 0; m < modeCount; ++m)
        {
            const auto w = Float4::load_aligned (modeWeights[m] + i);
            if (! xsimd::any (w > Float4 (0.0f)))
            {
                Float4 (0.0f).store_aligned (gains);
            }
            else
            {
                // pow (1, y) and pow (x, 0) are exactly 1: a clamped crest or a zero exponent needs no pow.
                const auto e = chunk.crestExponent[m];
                const auto crestGain = e == 0.0f ? one : xsimd::select (crestAtRest, one, batches::positivePow (crest, e));
                // The select works per lane because a crossfade can start or end within a group of
                // four.
                xsimd::select (w > Float4 (0.0f), Float4::load_aligned (driveGains[m] + i) * dynamicsGain * crestGain,
                               Float4 (0.0f))
                    .store_aligned (gains);
            }
            // The last group may reach past n. Its surplus lanes are computed from old row
            // contents and dropped here: with n = 30 the group at 28 stores two values.
            for (int k = 0; k < 4 && i + k < n; ++k)
                shaperGains[m][i + k] = gains[k];
        }
    }
}

// Raises the wet rows to the inner rate, shapes them in place and brings the result back into the
// same rows. Without an oversampler the block is the wet rows themselves and the shift is 0.
void SaturationEngine::shapeOversampled (int n, const ChunkValues& chunk) noexcept
{
    float* wetChannels[2] = { wet[0], wet[1] };
    juce::dsp::AudioBlock<float> block (wetChannels, 2, (size_t) n);
    auto* oversampler = oversamplers[(size_t) activeOversampling].get();
    const auto shift = oversampler != nullptr ? activeOversampling : 0;
    auto upBlock = oversampler != nullptr ? oversampler->processSamplesUp (block) : block;
    float* up[2] = { upBlock.getChannelPointer (0), upBlock.getChannelPointer (1) };

    // Outside the mode crossfades every mode is either on or off for the whole chunk, and the
    // shapers run as separate passes with no per-sample tests of the weights.
    bool active[modeCount];
    auto steady = true;
    for (int m = 0; m < modeCount; ++m)
    {
        auto on = 0;
        // Counts the samples with weight. The middle of a crossfade can also pass as steady, with
        // two modes on throughout, so the steady passes still apply the weights and can add
        // several modes.
        for (int i = 0; i < n; ++i)
            on += modeWeights[m][i] > 0.0f ? 1 : 0;
        active[m] = on == n;
        steady = steady && (on == 0 || on == n);
    }

    if (steady)
    {
        if (active[broken])
            computeBrokenTerms (n, chunk.texture);
        shapeSteady (up, active, chunk.shape, n, shift);
    }
    else
    {
        shapeCrossfading (up, chunk.shape, n, shift);
    }

    if (oversampler != nullptr)
        oversampler->processSamplesDown (block);
}

// Evaluates the LFO-driven terms once per host sample; at 4x four inner samples share each value.
// Only the steady path needs these rows, as the crossfading path hands the LFO values to
// brokenShaper() directly.
void SaturationEngine::computeBrokenTerms (int n, float t) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto lfo1 = controls[lfo1Row][i];
        brokenTerms[foldAmplitudeTerm][i] = brokenFoldAmplitude (t, lfo1);
        brokenTerms[lowClipTerm][i] = brokenLowClipLevel (t, controls[lfo2Row][i]);
        brokenTerms[highClipTerm][i] = brokenHighClipLevel (t, lfo1);
        brokenTerms[keepTerm][i] = brokenKeep (t, controls[lfo3Row][i]);
        brokenTerms[lowGainTerm][i] = brokenLowGain (t, controls[lfo3Row][i]);
    }
}

// Handles chunks where a mode starts or stops partway. It uses the same channel memories as the
// steady passes, so successive chunks may take either path. A mode at weight 0 is skipped and its
// memories stay as they are.
void SaturationEngine::shapeCrossfading (float* const* up, const ShaperTexture& shape, int n, int shift) noexcept
{
    const auto upCount = n << shift;
    for (int c = 0; c < 2; ++c)
    {
        auto* s = up[c];
        auto& ch = channels[c];
        for (int j = 0; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            const auto x = s[j];
            auto y = 0.0f;
            if (const auto w = modeWeights[warm][idx]; w > 0.0f)
                y += warmShaper (x * shaperGains[warm][idx], shape) * w;
            if (const auto w = modeWeights[grit][idx]; w > 0.0f)
                y += gritShaper (x * shaperGains[grit][idx], ch.gritLow, gritSplit, shape) * w;
            if (const auto w = modeWeights[broken][idx]; w > 0.0f)
                y += brokenShaper (x * shaperGains[broken][idx], ch.brokenLow, ch.brokenEnvelope, brokenSplit,
                                   brokenEnvelopeCoefficient, controls[lfo1Row][idx], controls[lfo2Row][idx],
                                   controls[lfo3Row][idx], shape)
                    * controls[gateRow][idx] * w;
            s[j] = y;
        }
    }
}

// Removes the offset, applies body and tone, then mixes with the delayed dry signal at the host
// rate. Reports whether a non-finite result turned up so that the caller can clear the memories
// that may hold it.
bool SaturationEngine::filterAndMix (int n) noexcept
{
    auto nonFinite = false;
    float dcState[2] = { channels[0].dcState, channels[1].dcState };
    orl::dsp::Biquad body[2] = { channels[0].bodyPeak, channels[1].bodyPeak };
    orl::dsp::Biquad tone[2] = { channels[0].toneLowPass, channels[1].toneLowPass };
    for (int i = 0; i < n; ++i)
    {
        const auto M = controls[mixRow][i];
        const auto O = controls[outputRow][i];
        const auto W = controls[wetRow][i];
        const auto G = controls[autoGainRow][i];
        // Both channels in one pass, so their filter chains overlap in the pipeline.
        for (int c = 0; c < 2; ++c)
        {
            auto x = wet[c][i];
            const auto d = dry[c][i];
            // The tracker follows the slow average of the signal, and subtracting it leaves a
            // high-pass at about 10 Hz.
            dcState[c] += (x - dcState[c]) * dcCoefficient;
            x = x - dcState[c];
            const auto y = tone[c].process (body[c].process (x));
            // Written so that W = 0 gives exactly d, and M = 0 exactly d * O.
            auto out = ((y * G * M + (1.0f - M) * d) * O - d) * W + d;
            // The dry sample stands in for the bad one at once; the filters are cleared only after
            // the chunk.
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
    return nonFinite;
}

// Runs after the mix so that the dry part fades too: its delay jumps at the swap and would click
// otherwise.
void SaturationEngine::applySwitchFade (int n) noexcept
{
    if (switchState == running)
        return;
    for (int i = 0; i < n; ++i)
    {
        // The step is negative while fading out and positive while fading in. The limit holds the
        // gain at 0 or 1 for the rest of the chunk, and advanceSwitch() tests for exactly those
        // ends.
        switchGain = switchState == muted ? 0.0f : juce::jlimit (0.0f, 1.0f, switchGain + switchStep);
        wet[0][i] *= switchGain;
        wet[1][i] *= switchGain;
    }
}

/** Where the steady passes put their results: with one mode on (the usual case) straight over
    their input, otherwise into sums. Either way a result starts from +0, as in the crossfading
    loop, so a -0 from a shaper comes out as +0. */
struct SaturationEngine::ShapedSink
{
    float* out[2];
    bool inPlace;

    // Loads and stores are unaligned because the target may be the oversampler's own block.
    void add (int c, int j, const orl::dsp::Float4& y) const noexcept
    {
        using orl::dsp::Float4;
        auto* o = out[c] + j;
        (inPlace ? Float4 (0.0f) + y : Float4::load_unaligned (o) + y).store_unaligned (o);
    }

    void addOne (int c, int j, float y) const noexcept { out[c][j] = (inPlace ? 0.0f : out[c][j]) + y; }
};

void SaturationEngine::shapeSteady (float* const* s, const bool* active, const ShaperTexture& shape, int n,
                                    int shift) noexcept
{
    const auto upCount = n << shift;
    const auto modesOn = (active[warm] ? 1 : 0) + (active[grit] ? 1 : 0) + (active[broken] ? 1 : 0);
    // Writing over the input works for a single mode because each pass has read a sample, or
    // copied it to scratch, before storing there. With more modes the next pass still needs the
    // input, so results gather in the shaped rows.
    const auto inPlace = modesOn == 1;
    const ShapedSink sink { { inPlace ? s[0] : shaped[0], inPlace ? s[1] : shaped[1] }, inPlace };
    if (! inPlace)
    {
        std::fill (sink.out[0], sink.out[0] + upCount, 0.0f);
        std::fill (sink.out[1], sink.out[1] + upCount, 0.0f);
    }

    if (active[warm])
        shapeWarmSteady (s, shape, n, shift, sink);
    if (active[grit])
        shapeGritSteady (s, shape, n, shift, sink);
    if (active[broken])
        shapeBrokenSteady (s, shape, n, shift, sink);

    if (modesOn == 0)
    {
        std::fill (s[0], s[0] + upCount, 0.0f);
        std::fill (s[1], s[1] + upCount, 0.0f);
    }
    else if (! inPlace)
    {
        // The sums go back into the block that processSamplesDown() will read.
        std::memcpy (s[0], shaped[0], sizeof (float) * (size_t) upCount);
        std::memcpy (s[1], shaped[1], sizeof (float) * (size_t) upCount);
    }
}

void SaturationEngine::shapeWarmSteady (float* const* s, const ShaperTexture& shape, int n, int shift,
                                        const ShapedSink& sink) noexcept
{
    using orl::dsp::Float4;
    const auto upCount = n << shift;
    // Whole groups of four go through the vector code and the rest one by one: 30 samples make 28
    // and 2. The warm shaper takes no memory, so samples can be computed in any grouping.
    const auto vectorCount = upCount & ~3;
    for (int c = 0; c < 2; ++c)
    {
        const auto* x = s[c];
        int j = 0;
        for (; j < vectorCount; j += 4)
            sink.add (c, j, batches::warmShaper (Float4::load_unaligned (x + j) * atRate (shaperGains[warm], j, shift), shape) * atRate (modeWeights[warm], j, shift));
        for (; j < upCount; ++j)
            sink.addOne (c, j, warmShaper (x[j] * shaperGains[warm][j >> shift], shape) * modeWeights[warm][j >> shift]);
    }
}

void SaturationEngine::shapeGritSteady (float* const* s, const ShaperTexture& shape, int n, int shift,
                                        const ShapedSink& sink) noexcept
{
    using orl::dsp::Float4;
    const auto upCount = n << shift;
    const auto vectorCount = upCount & ~3;

    // The clip first, then the one-pole split, the only recurrence; the limiter's two pows
    // then run free of it.
    for (int c = 0; c < 2; ++c)
    {
        int j = 0;
        for (; j < vectorCount; j += 4)
            batches::gritClip (Float4::load_unaligned (s[c] + j) * atRate (shaperGains[grit], j, shift))
                .store_aligned (shaperHigh[c] + j);
        for (; j < upCount; ++j)
            shaperHigh[c][j] = gritClip (s[c][j] * shaperGains[grit][j >> shift]);
    }
    // The recurrence cannot be vectorised along time, so both channels advance side by side, each
    // sample depending on the one before.
    auto low0 = channels[0].gritLow;
    auto low1 = channels[1].gritLow;
    for (int j = 0; j < upCount; ++j)
    {
        const auto u0 = shaperHigh[0][j];
        const auto u1 = shaperHigh[1][j];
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
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < upCount; ++j)
        {
            const auto h = shaperHigh[c][j];
            const auto limited = std::abs (h) < passLimit ? h : gritLimit (h, shape);
            sink.addOne (c, j, gritOutput (limited, shaperLow[c][j]) * modeWeights[grit][j >> shift]);
        }
}

void SaturationEngine::shapeBrokenSteady (float* const* s, const ShaperTexture& shape, int n, int shift,
                                          const ShapedSink& sink) noexcept
{
    // Three passes: the split recurrence, the tanh/sin work that depends on no earlier sample,
    // then the envelope recurrence.
    const auto upCount = n << shift;
    const auto t = shape.texture;
    // Ranges from 1 at texture 0 to 2.5 at texture 1; the envelope depth further down goes from
    // 0.25 to 0.6.
    const auto highGain = t * 1.5f + 1.0f;
    auto low0 = channels[0].brokenLow;
    auto low1 = channels[1].brokenLow;
    for (int j = 0; j < upCount; ++j)
    {
        const auto idx = j >> shift;
        const auto g = shaperGains[broken][idx];
        const auto A = brokenTerms[foldAmplitudeTerm][idx];
        const auto u0 = s[0][j] * g;
        const auto u1 = s[1][j] * g;
        low0 += (u0 - low0) * brokenSplit;
        low1 += (u1 - low1) * brokenSplit;
        shaperLow[0][j] = low0;
        shaperLow[1][j] = low1;
        shaperHigh[0][j] = brokenFoldInput (u0, low0, highGain, A);
        shaperHigh[1][j] = brokenFoldInput (u1, low1, highGain, A);
    }
    // Stored before the fold pass, which overwrites the shaperLow rows with their saturated form;
    // the recurrence must go on from the plain value.
    channels[0].brokenLow = low0;
    channels[1].brokenLow = low1;

    foldBrokenHighs (shape, n, shift);

    const auto envelopeDepth = t * 0.35f + 0.25f;
    auto envelope0 = channels[0].brokenEnvelope;
    auto envelope1 = channels[1].brokenEnvelope;
    for (int j = 0; j < upCount; ++j)
    {
        const auto idx = j >> shift;
        const auto keep = brokenTerms[keepTerm][idx];
        const auto lowGain = brokenTerms[lowGainTerm][idx];
        const auto gate = controls[gateRow][idx];
        const auto w = modeWeights[broken][idx];
        const auto clipped0 = brokenClipped[0][j];
        const auto clipped1 = brokenClipped[1][j];
        const auto a0 = std::abs (clipped0);
        const auto a1 = std::abs (clipped1);
        // Follows the clipped size and is updated before brokenOutput() uses it, so the current
        // sample counts in its own envelope.
        envelope0 += (a0 - envelope0) * brokenEnvelopeCoefficient;
        envelope1 += (a1 - envelope1) * brokenEnvelopeCoefficient;
        const auto y0 = brokenOutput (clipped0, a0, envelope0, envelopeDepth, keep, lowGain, shaperLow[0][j]);
        const auto y1 = brokenOutput (clipped1, a1, envelope1, envelopeDepth, keep, lowGain, shaperLow[1][j]);
        sink.addOne (0, j, y0 * gate * w);
        sink.addOne (1, j, y1 * gate * w);
    }
    channels[0].brokenEnvelope = envelope0;
    channels[1].brokenEnvelope = envelope1;
}

// Fills brokenClipped from shaperHigh and saturates shaperLow in place. No sample depends on
// another here, which is why this work is kept apart from the two recurrences. The aligned
// accesses rely on j stepping by four from the start of aligned rows.
void SaturationEngine::foldBrokenHighs (const ShaperTexture& shape, int n, int shift) noexcept
{
    using orl::dsp::Float4;
    const auto upCount = n << shift;
    const auto vectorCount = upCount & ~3;
    for (int c = 0; c < 2; ++c)
    {
        int j = 0;
        for (; j < vectorCount; j += 4)
        {
            batches::brokenFoldAndClip (Float4::load_aligned (shaperHigh[c] + j), atRate (brokenTerms[foldAmplitudeTerm], j, shift),
                                        atRate (brokenTerms[lowClipTerm], j, shift),
                                        atRate (brokenTerms[highClipTerm], j, shift), shape)
                .store_aligned (brokenClipped[c] + j);
            batches::brokenLowSaturation (Float4::load_aligned (shaperLow[c] + j)).store_aligned (shaperLow[c] + j);
        }
        for (; j < upCount; ++j)
        {
            const auto idx = j >> shift;
            brokenClipped[c][j] = brokenFoldAndClip (shaperHigh[c][j], brokenTerms[foldAmplitudeTerm][idx],
                                                     brokenTerms[lowClipTerm][idx], brokenTerms[highClipTerm][idx], shape);
            shaperLow[c][j] = brokenLowSaturation (shaperLow[c][j]);
        }
    }
}

// Moves the switch on at chunk boundaries, after the fade has been applied. The order is running,
// fading out, muted, fading in, running.
void SaturationEngine::advanceSwitch (int n) noexcept
{
    switch (switchState)
    {
        case fadingOut:
            // The swap waits until the output has reached silence. The new setting must be in
            // place before updateCoefficients(), which derives the inner rate from it.
            if (switchGain <= 0.0f)
            {
                activeOversampling = params.oversampling; // the latest request wins
                resetOversamplers();
                updateCoefficients();
                // Silence lasts through the new latency plus 64 samples, so the emptied
                // oversampler can fill first. A latency of 60 makes 124, which chunks of 32 use up
                // in four.
                muteRemaining = latency[(size_t) activeOversampling].load (std::memory_order_relaxed) + 64;
                switchState = muted;
            }
            break;

        case muted:
            muteRemaining -= n;
            if (muteRemaining <= 0)
            {
                // The gain is still 0 from the mute, so the fade-in starts from silence.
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
