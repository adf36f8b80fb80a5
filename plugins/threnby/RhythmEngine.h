#pragma once

#include "ParameterSnapshot.h"
#include "RhythmShapes.h"
#include "TransportInfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace threnby
{
/** Threnby's signal engine: a low-frequency modulator, free or locked to the host's grid, turned
    into per-channel gains (tremolo, equal-power pan, heartbeat or gate), followed by a loudness
    makeup, a mid/side width stage, the dry/wet mix, the output gain and a bypass crossfade.
    Works in place on channels 0 and 1, in chunks of at most 32 samples. */
class RhythmEngine
{
public:
    static constexpr int chunkSize = 32;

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

    void processChunk (float* left, float* right, int numChannels, int numSamples, double increment,
                       float minEdge) noexcept;

    /** The rest of a chunk's chain once its modulator readings are known, with the recurrences
        sample by sample and the rest four samples at a time; false, and nothing done, when an
        input sample is not finite or too large for that. */
    bool mixChunk (float* left, float* right, int numChannels, int n, double increment, const float* gainL,
                   const float* gainR, const float* pan, bool isPan) noexcept;

    /** makeupGain, computed again only when one of its arguments has changed: it is pure, and
        between parameter moves every chunk would ask for the same value. */
    float cachedMakeupGain (int mode, float depth, float shape, float swing, float phaseDeg, float minEdge) noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    double lfoPhase = 0.0;
    ParameterSnapshot settings;
    int currentMode = 0;
    int previousMode = 0;
    float modeFade = 0.0f;
    float modeFadeStep = 0.0f;
    float smoothedGains[4][2] {};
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
