#pragma once

#include "ParameterSnapshot.h"
#include "RhythmChunkGains.h"
#include "RhythmShapes.h"
#include "TransportInfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace threnby
{
/** The modulator's rate in Hz under the given settings: a note division of the host tempo with
    sync (120 BPM when the tempo is 0 or outside 20..999), else the free rate within 0.01..40. */
double modulatorRateHz (const ParameterSnapshot& settings, double hostTempo) noexcept;

/** The shortest gate edge in cycles at a rate, so that gates never open or close in under 1.5 ms. */
float minimumGateEdge (double rateHz) noexcept;

/** Threnby's signal engine: a low-frequency modulator, free or locked to the host's grid, turned
    into per-channel gains (tremolo, equal-power pan, heartbeat or gate), followed by a loudness
    makeup, a mid/side width stage, the dry/wet mix, the output gain and a bypass crossfade.
    Works in place on channels 0 and 1, in chunks of at most 32 samples. */
class RhythmEngine
{
public:
    static constexpr int chunkSize = maxChunkSize;

    void prepare (double newSampleRate);
    void setParameters (const ParameterSnapshot& snapshot);
    void reset();
    void process (juce::AudioBuffer<float>& buffer, const TransportInfo& transport);

    /** The modulator rate in Hz for a host tempo (0 for none) under the current settings. */
    double currentRateHz (double hostTempo) const noexcept;

    /** For the editor, from any thread: the phase (cycles, 0..2) and rate after the last block. */
    double getPublishedPhase() const noexcept { return publishedPhase.load(); }
    double getPublishedRate() const noexcept { return publishedRate.load(); }

    double getSampleRate() const noexcept { return sampleRate; }
    bool isPrepared() const noexcept { return prepared; }
    double getPhase() const noexcept { return lfoPhase; }
    float getMakeupGain() const noexcept { return makeupRamp.getCurrentValue(); }

private:
    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    /** The block-rate ramps' values for one chunk. */
    using SlowValues = CurveSettings;

    /** One chunk's modulator readings, worked out ahead: each channel's raw gain and Tide's pan. */
    struct Readings;

    /** The rows a chunk's chain passes between its stages on the four-at-a-time path. */
    struct ChunkRows;

    struct Pair
    {
        float left, right;
    };

    void processChunk (float* left, float* right, int numChannels, int numSamples, double increment,
                       float minEdge) noexcept;

    // The stages of a chunk, in order.
    void startModeChange (float minEdge) noexcept;
    SlowValues advanceSlowRamps (int numSamples, float minEdge) noexcept;
    void readAhead (Readings& readings, int numSamples, double increment, double lookAhead, const SlowValues& v,
                    float minEdge) const noexcept;

    /** The rest of a chunk's chain once its readings are known, with the recurrences sample by
        sample and the rest four samples at a time; false, and nothing done, when an input sample
        is not finite or too large for that. */
    bool mixChunk (float* left, float* right, int numChannels, int n, double increment,
                   const Readings& readings) noexcept;
    void smoothRows (const float* left, const float* inR, int n, const Readings& readings, ChunkRows& rows) noexcept;
    void rampRows (ChunkRows& rows, int n) noexcept;
    void sideLowRows (ChunkRows& rows, int n) noexcept;
    static void widthAndMixRows (ChunkRows& rows, int n) noexcept;
    void writeRows (float* left, float* right, int numChannels, int n, double increment, const ChunkRows& rows) noexcept;

    /** The whole chain sample by sample: during a mode fade, and for a chunk with a bad input
        sample (then with the readings worked out ahead, else null). */
    void mixBySample (float* left, float* right, int numChannels, int numSamples, double increment, double lookAhead,
                      const SlowValues& v, float minEdge, const Readings* readings) noexcept;
    Pair smoothReading (const Readings& readings, int i, float left, float right) noexcept;
    Pair modulateAt (int mode, double phase, const SlowValues& v, float minEdge, float left, float right) noexcept;
    Pair fadeFromPreviousMode (Pair wet, double phase, const SlowValues& v, float minEdge, float left,
                               float right) noexcept;
    Pair widen (Pair wet) noexcept;
    Pair mixOutput (Pair wet, float left, float right) noexcept;
    Pair guardNonFinite (Pair y, float left, float right) noexcept;
    void advancePhase (double increment) noexcept;

    /** makeupGain, computed again only when one of its arguments has changed: it is pure, and
        between parameter moves every chunk would ask for the same value. */
    float cachedMakeupGain (int mode, float depth, float shape, float swing, float phaseDeg, float minEdge) noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    double lfoPhase = 0.0;
    ParameterSnapshot settings;
    int currentMode = breath;
    int previousMode = breath;
    float modeFade = 0.0f;
    float modeFadeStep = 0.0f;
    float smoothedGains[numModes][2] {};
    float gainSmoothing = 0.0f;
    float sideLowState = 0.0f;
    float sideLowCoefficient = 0.0f;
    Ramp depthRamp, shapeRamp, swingRamp, phaseRamp;
    Ramp widthRamp, mixRamp, outputRamp, activeRamp;
    Ramp makeupRamp;
    struct MakeupArguments
    {
        int mode = -1;
        float depth = 0.0f, shape = 0.0f, swing = 0.0f, phaseDeg = 0.0f, minEdge = 0.0f;
    };
    MakeupArguments makeupArguments;
    float makeupValue = 1.0f;
    float normWidth = 1.0f; // the effective width whose loudness correction normValue holds
    float normValue = 1.0f;
    std::atomic<double> publishedPhase { 0.0 };
    std::atomic<double> publishedRate { 1.0 };
};
} // namespace threnby
