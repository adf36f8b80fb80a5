#pragma once

#include "ParameterSnapshot.h"
#include "ReverbTank.h"
#include "core/dsp/DelayLine.h"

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
