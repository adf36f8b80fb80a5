#pragma once

#include "DelayEngine.h"
#include "LumarchParameterTable.h"
#include "core/ParameterValue.h"
#include "core/ProcessorBase.h"

#include <atomic>

namespace lumarch
{
/** Corvane Lumarch: a stereo delay with free or tempo-synchronised time. Publishes the delay
    time in use and the host tempo for the editor. */
class LumarchProcessor : public orl::ProcessorBase
{
public:
    LumarchProcessor();
    ~LumarchProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    double getTailLengthSeconds() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The engine's input, read from the parameters' atomics; bpm is the host tempo or 0. */
    ParameterSnapshot snapshotParameters (double bpm) const noexcept;

    /** The delay time the engine used in the last block, in ms. */
    float getEffectiveDelayMs() const noexcept { return effectiveDelayMs.load(); }
    /** The tempo the host reported with the last block; 0 when it reported none. */
    double getHostBpm() const noexcept { return hostBpm.load(); }

private:
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    double readHostTempo() const;

    const orl::ParameterValue mode { apvts, params::mode };
    const orl::ParameterValue time { apvts, params::time };
    const orl::ParameterValue sync { apvts, params::sync };
    const orl::ParameterValue division { apvts, params::division };
    const orl::ParameterValue feedback { apvts, params::feedback };
    const orl::ParameterValue tone { apvts, params::tone };
    const orl::ParameterValue age { apvts, params::age };
    const orl::ParameterValue wander { apvts, params::wander };
    const orl::ParameterValue width { apvts, params::width };
    const orl::ParameterValue mix { apvts, params::mix };
    const orl::ParameterValue output { apvts, params::output };
    const orl::ParameterValue pingpong { apvts, params::pingpong };
    const orl::ParameterValue bypass { apvts, params::bypass };

    DelayEngine engine;

    std::atomic<float> effectiveDelayMs { 450.0f };
    std::atomic<double> hostBpm { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumarchProcessor)
};
} // namespace lumarch
