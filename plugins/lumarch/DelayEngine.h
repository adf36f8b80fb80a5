#pragma once

#include "DelayChannel.h"
#include "ParameterSnapshot.h"
#include "SubBlockRows.h"
#include "TapFilters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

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

/** The modes in the order of the "mode" choices and of modeFactors. */
enum class DelayMode
{
    clear,
    fade,
    drift
};

/** The mode of a snapshot's index, limited to the three modes. */
inline DelayMode delayModeOf (int index) noexcept
{
    return index <= 0 ? DelayMode::clear : (index == 1 ? DelayMode::fade : DelayMode::drift);
}

inline const ModeFactors& modeFactorsOf (DelayMode mode) noexcept { return modeFactors[(int) mode]; }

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
    using Float4 = orl::dsp::Float4;

    /** The modulation depths across a sub-block: from the old depths, one step per sample, to
        the ones updateCoefficients has just set. */
    struct DepthGlide
    {
        float wander, wanderStep;
        float flutter, flutterStep;
    };

    // The stages of one sub-block, in the order process runs them.
    /** While bypassed the ramps move on and the audio passes untouched: true while the bypass
        holds. Leaving it clears the lines and fades the input back in. */
    bool staysBypassed (int n) noexcept;
    /** Starts a crossfade towards a new target, advances the slow ramps and works out the
        sub-block's coefficients. */
    DepthGlide startSubBlock (float target, int n) noexcept;
    void fillRampRows (SubBlockRows& rows, int n) noexcept;
    static void readInputs (SubBlockRows& rows, const float* left, const float* right, int n) noexcept;
    void runModulators (SubBlockRows& rows, const DepthGlide& glide, int n) noexcept;
    /** The taps, their filters and the ageing chain, and the pushes into the lines. */
    void runLines (SubBlockRows& rows, int n, const DepthGlide& glide) noexcept;
    /** Width, mix, gain and the bypass fade into the buffer; false when a wet pair was not
        finite (it is silenced). */
    bool runOutputStage (const SubBlockRows& rows, float* left, float* right, int n) noexcept;

    /** Whether every read of the coming n samples reaches only samples pushed before them,
        so the sub-block may read all its taps before it pushes any. */
    bool readsStayBehindPushes (int n, const DepthGlide& glide) const noexcept;
    /** One step's four taps (the crossfade advanced by it), read as they will be after
        `pushesAhead` more pushes. */
    Float4 readStep (const Float4& modulation, int pushesAhead) noexcept;
    void pushStep (const SubBlockRows& rows, int t) noexcept;
    /** pushStep for the n samples of the rows. */
    void pushAll (const SubBlockRows& rows, int n) noexcept;

    /** The four taps {wet L, wet R, feedback L, feedback R} at their read positions, each by
        the lines' Lagrange interpolation (never closer than 2 samples). */
    Float4 readTaps (Float4 position, int pushesAhead) const noexcept;
    /** readTaps at the current delay, or the raised-cosine blend towards the next one while a
        crossfade runs. */
    Float4 readCrossfaded (const Float4& modulation, float weight, int pushesAhead) const noexcept;
    /** Both channels' wet path (lanes 0, 1) and ageing chain (lanes 2, 3) up to its all-passes,
        one step. */
    Float4 filterTaps (TapFilters& f, Float4 x) const noexcept;
    /** The end of the ageing chain in every lane: the saturation and the soft limit. */
    Float4 saturateAndLimit (Float4 x) const noexcept;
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
    TapFilters tapFilters;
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
    // The effective ageing and the tone that the coefficients above were worked out for; NaN
    // until the first time.
    float coefficientsAge = std::numeric_limits<float>::quiet_NaN();
    float coefficientsTone = std::numeric_limits<float>::quiet_NaN();

    float sideState = 0.0f;
    float sideCoeff = 1.0f;

    // The one-pole coefficients by lane, see TapFilters: fixed halves from prepare, the rest per sub-block.
    float dcBlockCoeff = 1.0f;
    float wetLowCutCoeff = 1.0f;
    float toneCoeff = 1.0f;
    Float4 firstCoeff = Float4 (1.0f), secondCoeff = Float4 (1.0f), thirdCoeff = Float4 (0.0f);

    using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    Ramp feedbackRamp, toneRamp, ageRamp, wanderRamp, widthRamp, mixRamp, outputRamp, activeRamp,
        pingPongRamp, inputGateRamp, modeAgeRamp, modeWanderRamp;

    bool bypassed = false;
};
} // namespace lumarch
