#pragma once

#include "DelayChannel.h"
#include "ParameterSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumarch
{
/** How much of the ageing and of the wander each mode applies. */
struct ModeFactors
{
    float ageFactor;
    float wanderFactor;
};

/** Clear, Fade, Drift. */
inline constexpr ModeFactors modeFactors[] = { { 0.0f, 0.0f }, { 1.0f, 0.2f }, { 0.45f, 1.0f } };

/** The stereo delay: one line per channel, read by a wet tap and a feedback tap 4 samples
    ahead of it, both moved by slow "wander" and faster flutter modulators. The feedback tap runs
    through the ageing chain before it is written back; time changes crossfade over 50 ms.

    Runs on the audio thread only and allocates nothing after prepare. */
class DelayEngine
{
public:
    static constexpr int subBlockSize = 32;
    static constexpr double maximumDelayMs = 4000.0;
    static constexpr double minimumDelayMs = 1.0;
    static constexpr float minimumDelaySamples = 7.0f;
    static constexpr float minimumReadDelay = 2.0f;
    static constexpr float feedbackTapOffset = -4.0f; // made up again by the four all-passes
    /** Longest sample rate whose lines are sized; a faster or non-positive one leaves the engine
        unprepared, passing audio through. */
    static constexpr double maximumSampleRate = 1.0e6;

    DelayEngine() = default;

    void prepare (double newSampleRate);
    void setParameters (const ParameterSnapshot& snapshot) noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;
    void reset() noexcept;
    void clear (bool restartInputGate) noexcept;

    /** The delay the settings ask for, limited to 1..4000 ms. */
    double targetDelayMs() const noexcept;
    /** targetDelayMs in whole samples, halves rounded away from zero, at least 7. */
    float targetDelaySamples() const noexcept;

    /** The delay in use (the new one as soon as a crossfade starts), in ms. */
    float getEffectiveDelayMs() const noexcept { return effectiveDelayMs; }
    bool isPrepared() const noexcept { return prepared; }
    bool isBypassed() const noexcept { return bypassed; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getLineLength() const noexcept { return (int) channels[0].line.buffer.size(); }
    int getCrossfadeLength() const noexcept { return crossfadeLength; }
    const ParameterSnapshot& getSettings() const noexcept { return settings; }

    /** 1 at or above 0.45 fs; else 1 - exp (-2 pi max (hz, 1) / fs). */
    static float onePoleCoefficient (double hz, double sampleRate) noexcept;
    /** Unchanged up to 0.9 in magnitude, then a tanh knee that never exceeds 1. */
    static float softClip (float x) noexcept;

private:
    static float readTap (const orl::dsp::DelayLine& line, float delay, float offset, float modulation) noexcept;
    float readCrossfaded (const orl::dsp::DelayLine& line, float offset, float modulation, float weight) const noexcept;
    float ageSample (DelayChannel::Filters& filters, float x) const noexcept;
    void updateCoefficients() noexcept;
    void setEffectiveDelay (float delaySamples) noexcept;
    /** Calls apply (ramp, target) for every ramp but the input gate, with the value the
        settings give it. */
    template <typename Apply>
    void forEachRampAndTarget (Apply&& apply) noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    ParameterSnapshot settings;
    DelayChannel channels[2];
    RandomLfo globalSlow, globalFlutter;

    float currentDelay = 1000.0f;
    float nextDelay = 1000.0f;
    int crossfadeRemaining = 0;
    int crossfadeLength = 1;
    float effectiveDelayMs = 450.0f;

    float lowpassCoeff = 1.0f;
    float highpassCoeff = 0.0f;
    float allpassCoeff = 0.0f;
    float saturation = 0.0f;
    float wanderDepth = 0.0f;  // samples
    float flutterDepth = 0.0f; // samples

    float sideState = 0.0f;
    float sideCoeff = 1.0f;

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Ramp feedbackRamp, toneRamp, ageRamp, wanderRamp, widthRamp, mixRamp, outputRamp, activeRamp,
        pingPongRamp, inputGateRamp, modeAgeRamp, modeWanderRamp;

    bool bypassed = false;
};
} // namespace lumarch
