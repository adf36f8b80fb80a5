#pragma once

#include "SaturationEngine.h"
#include "TessardParameterTable.h"
#include "core/ParameterValue.h"
#include "core/ProcessorBase.h"

#include <atomic>

namespace tessard
{
/** Corvane Tessard: saturation and distortion with switchable oversampling. Reports the
    latency of the chosen oversampling, kept current by a 100 ms timer. */
class TessardProcessor : public orl::ProcessorBase,
                         private juce::Timer
{
public:
    TessardProcessor();
    ~TessardProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    double getTailLengthSeconds() const override { return 0.05; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The parameters in engine units, read through their atomics. */
    ParameterSnapshot snapshotParameters() const noexcept;

    /** Reports the latency of the current oversampling choice to the host. */
    void updateLatency();

    const SaturationEngine& getEngine() const noexcept { return engine; }

private:
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    void timerCallback() override;

    const orl::ParameterValue mode { apvts, params::mode };
    const orl::ParameterValue drive { apvts, params::drive };
    const orl::ParameterValue texture { apvts, params::texture };
    const orl::ParameterValue tone { apvts, params::tone };
    const orl::ParameterValue body { apvts, params::body };
    const orl::ParameterValue dynamics { apvts, params::dynamics };
    const orl::ParameterValue mix { apvts, params::mix };
    const orl::ParameterValue output { apvts, params::output };
    const orl::ParameterValue oversampling { apvts, params::oversampling };
    const orl::ParameterValue autoGain { apvts, params::autogain };
    const orl::ParameterValue bypass { apvts, params::bypass };
    SaturationEngine engine;
    // Set on the host's thread in prepareToPlay, read by the timer on the message thread.
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardProcessor)
};
} // namespace tessard
