#pragma once

#include "ParameterSnapshot.h"
#include "ReverbTank.h"
#include "dsp/DelayLine.h"
#include "dsp/OutputStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace orvolt
{
/** Orvolt's signal path: pre-delay, one or two reverb tanks and the shared output stage.

    Two tanks let a voicing change start in the idle tank while the old one stops receiving
    input and rings out. Works in sub-blocks of at most 32 samples: decay, darkness and
    diffusion move once per sub-block, everything else per sample. */
class ReverbEngine
{
public:
    static constexpr int subBlockSize = 32;

    ReverbEngine();
    ~ReverbEngine();

    /** Sizes every line for this rate (allocates), then resets. A rate that is not positive
        and finite leaves the engine unprepared, so it passes audio through. */
    void prepare (double newSampleRate);

    void setParameters (const ParameterSnapshot& snapshot) noexcept;

    /** Snaps the ramps to their targets and drops every tail. */
    void reset() noexcept;

    /** Processes channels 0 and 1 in place (channel 0 alone for a one-channel buffer). */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    const ParameterSnapshot& getParameters() const noexcept { return params; }
    const ReverbTank& getTank (int index) const noexcept { return tanks[index & 1]; }
    int getActiveTank() const noexcept { return activeTank; }
    bool isModeChangePending() const noexcept { return modeChangePending; }
    bool isBypassedAndSilent() const noexcept { return bypassedAndSilent; }
    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    /** Calls apply (ramp, target) for every parameter ramp, with the value the settings give it. */
    template <typename Apply>
    void forEachRampAndTarget (Apply&& apply) noexcept;
    void clear (bool fadeIn) noexcept;
    void startTank (int index, int mode) noexcept;
    void followModeChange() noexcept;
    void updateTankStates (int numSamples) noexcept;
    float preDelaySamples() const noexcept;

    /** One sub-block's per-sample rows: the ramps' values, the dry input and the tanks' signals. */
    struct SubBlock
    {
        static constexpr int capacity = ReverbTank::maxBlockSize;
        int start = 0, n = 0;
        bool running[2] {};
        bool widthSteady = false;
        orl::dsp::WidthGains steadyWidth;
        alignas (16) float sizes[capacity], preDelays[capacity], widths[capacity], mixes[capacity],
            gains[capacity], actives[capacity], inputGains[capacity];
        alignas (16) float dryL[capacity], dryR[capacity];
        alignas (16) float feedFades[2][capacity], tailFades[2][capacity];
        alignas (16) float tankIn[2][2][capacity], tankOut[2][2][capacity];
    };
    static_assert (subBlockSize <= SubBlock::capacity, "a sub-block fits a tank's block");

    // The stages of one sub-block, in the order process runs them.
    /** While bypassed and silent: advances the ramps and says to skip the sub-block; clears
        and resumes once bypass is off. */
    bool skipWhileBypassed (int n) noexcept;
    /** Advances decay, darkness and diffusion by n samples and updates the running tanks. */
    void updateSubBlockCoefficients (int n) noexcept;
    void fillRampRows (SubBlock& block) noexcept;
    /** The dry input, faded and pre-delayed, into each running tank's input rows. */
    void feedTanks (const float* left, const float* right, SubBlock& block) noexcept;
    void runTanks (SubBlock& block) noexcept;
    /** The tanks' outputs through their tail fades and the output stage; true when the wet sum
        was not finite somewhere. */
    bool mixSubBlock (float* left, float* right, bool oneChannel, const SubBlock& block) noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    ParameterSnapshot params;
    orl::dsp::DelayLine preDelay[2];
    ReverbTank tanks[2];
    int activeTank = 0;
    bool modeChangePending = false;
    bool bypassedAndSilent = false;

    juce::SmoothedValue<float> sizeRamp, preDelayRamp, darknessRamp, diffusionRamp;
    juce::SmoothedValue<float> widthRamp, mixRamp, outputRamp, activeRamp, inputFade;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> decayRamp;

    float sideLow = 0.0f;
    float sideCoefficient = 1.0f;
};
} // namespace orvolt
