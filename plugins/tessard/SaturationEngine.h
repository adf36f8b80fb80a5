#pragma once

#include "ChannelState.h"
#include "ParameterSnapshot.h"
#include "Shapers.h"
#include "WanderLfo.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tessard
{
/** Tessard's signal engine: input high-pass, envelopes, three crossfaded shapers inside a
    switchable 1x/2x/4x oversampler, DC removal, body and tone filters, auto gain, mix,
    output and a latency-matched bypass. Works in place on chunks of at most 32 samples;
    all memory is allocated in prepare. */
class SaturationEngine
{
public:
    static constexpr int maxChunk = 32;

    /** The per-host-sample rows of a chunk, besides the mode weights and shaper gains. */
    enum ControlRow
    {
        lfo1Row,
        lfo2Row,
        lfo3Row,
        gateRow,
        mixRow,
        outputRow,
        wetRow, // the bypass crossfade: 1 processed, 0 bypassed
        autoGainRow,
        controlRowCount
    };

    /** Broken's terms that change only once a host sample, shared by both channels and every
        oversampled sample: fold range, low clip, high clip, 1 - k, and the lows' gain 1 - 0.35k. */
    enum BrokenTerm
    {
        foldAmplitudeTerm,
        lowClipTerm,
        highClipTerm,
        keepTerm,
        lowGainTerm,
        brokenTermCount
    };

    enum SwitchState
    {
        running = 0,
        fadingOut = 1,
        muted = 2,
        fadingIn = 3
    };

    SaturationEngine();
    ~SaturationEngine();

    /** Builds the oversamplers and the dry delay for this host rate and resets everything.
        A rate that is not a positive finite number leaves the engine unprepared. */
    void prepare (double newSampleRate);
    void setParameters (const ParameterSnapshot& snapshot);
    void reset();
    void clearState();
    void resetOversamplers();

    /** Integer latency in host samples of oversampling index 0, 1 or 2; 0 for any other.
        Safe to call from any thread. */
    int latencyFor (int index) const noexcept;

    /** Processes numSamples samples of one or two channels in place. With one channel the
        input is treated as a stereo pair of equal channels. Longer runs are split into
        chunks of maxChunk. */
    void processChunk (float* const* channelData, int channelCount, int numSamples) noexcept;
    /** processChunk over the buffer's first two channels (one when it has only one). */
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    void updateCoefficients() noexcept;

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getActiveOversampling() const noexcept { return activeOversampling; }
    int getSwitchState() const noexcept { return switchState; }
    float getSwitchGain() const noexcept { return switchGain; }
    int getDryDelayLength() const noexcept { return (int) dryDelay[0].size(); }
    float getSlowEnvelope() const noexcept { return slowEnvelope; }
    float getFastEnvelope() const noexcept { return fastEnvelope; }
    float getGate() const noexcept { return gate; }
    const ParameterSnapshot& getParameters() const noexcept { return params; }

    /** The smallest power of two greater than largestLatency + 32. */
    static int dryDelayLengthFor (int largestLatency) noexcept;

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** What the chunk's stages share: values worked out once per chunk from the slow ramps. */
    struct ChunkValues
    {
        float texture = 0.0f;
        ShaperTexture shape;
        float dynamicsExponent = 0.0f;
        float crestExponent[modeCount] {};
        bool starve = false;
        float chokeLevel = 0.0f;
        int dryLatency = 0;
    };
    struct ShapedSink;

    float combinedAutoGain (float texture) const noexcept;
    void processOneChunk (float* const* channelData, int channelCount, int n) noexcept;

    // The stages of one chunk, in order.
    ChunkValues beginChunk (int n) noexcept;
    void runEnvelopesAndDrive (float* const* io, int channelCount, int n, const ChunkValues& chunk) noexcept;
    void computeShaperGains (int n, const ChunkValues& chunk) noexcept;
    void shapeOversampled (int n, const ChunkValues& chunk) noexcept;
    bool filterAndMix (int n) noexcept; // true when a non-finite sample was replaced by its dry one
    void applySwitchFade (int n) noexcept;
    void advanceSwitch (int n) noexcept;

    // The shapers at the oversampled rate: per sample while the modes crossfade, otherwise in passes.
    void shapeCrossfading (float* const* up, const ShaperTexture& shape, int n, int shift) noexcept;
    void computeBrokenTerms (int n, float texture) noexcept;
    void shapeSteady (float* const* s, const bool* active, const ShaperTexture& shape, int n, int shift) noexcept;
    void shapeWarmSteady (float* const* s, const ShaperTexture& shape, int n, int shift, const ShapedSink& sink) noexcept;
    void shapeGritSteady (float* const* s, const ShaperTexture& shape, int n, int shift, const ShapedSink& sink) noexcept;
    void shapeBrokenSteady (float* const* s, const ShaperTexture& shape, int n, int shift, const ShapedSink& sink) noexcept;
    void foldBrokenHighs (const ShaperTexture& shape, int n, int shift) noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    std::array<std::unique_ptr<juce::dsp::Oversampling<float>>, 3> oversamplers;
    std::array<std::atomic<int>, 3> latency {};
    int activeOversampling = 1;
    ChannelState channels[2];
    std::vector<float> dryDelay[2];
    int dryMask = 0;
    int dryWrite = 0;

    alignas (32) float wet[2][maxChunk] {};
    alignas (32) float dry[2][maxChunk] {};
    alignas (32) float modeWeights[modeCount][maxChunk] {};
    alignas (32) float shaperGains[modeCount][maxChunk] {};
    alignas (32) float controls[controlRowCount][maxChunk] {};
    alignas (32) float brokenTerms[brokenTermCount][maxChunk] {};
    // The envelopes and the drive gains per host sample, for the shaper gains.
    alignas (32) float slowRow[maxChunk] {};
    alignas (32) float fastRow[maxChunk] {};
    alignas (32) float driveGains[modeCount][maxChunk] {};
    // Scratch for the shaper passes at the oversampled rate.
    static constexpr int maxUpChunk = maxChunk * 4;
    alignas (32) float shaped[2][maxUpChunk] {};
    alignas (32) float shaperLow[2][maxUpChunk] {};
    alignas (32) float shaperHigh[2][maxUpChunk] {};
    alignas (32) float brokenClipped[2][maxUpChunk] {};

    float slowEnvelope = 0.0f;
    float fastEnvelope = 0.0f;
    float gate = 1.0f;
    float slowAttack = 0.0f, slowRelease = 0.0f, fastAttack = 0.0f, fastRelease = 0.0f, gateSmoothing = 0.0f;
    WanderLfo lfos[3];
    float gritSplit = 0.0f, brokenSplit = 0.0f, brokenEnvelopeCoefficient = 0.0f;
    float dcCoefficient = 0.0f;

    // What the filter designs were last worked out from; they are redone only when it changes.
    struct DesignKey
    {
        double sampleRate = 0.0;
        int oversampling = -1;
        float tone = 0.0f, body = 0.0f, texture = 0.0f;
        float weights[3] {};
        bool operator== (const DesignKey& other) const noexcept;
    };
    DesignKey designKey;

    int switchState = running;
    float switchGain = 1.0f;
    float switchStep = 0.0f;
    int muteRemaining = 0;

    ParameterSnapshot params;
    Ramp driveRamp, textureRamp, toneRamp, bodyRamp, dynamicsRamp, mixRamp, outputRamp, wetRamp, autoGainRamp;
    Ramp modeWeightRamps[modeCount];
};
} // namespace tessard
