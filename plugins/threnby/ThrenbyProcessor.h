#pragma once

#include "RhythmEngine.h"
#include "ThrenbyParameterTable.h"
#include "core/ParameterValue.h"
#include "core/ProcessorBase.h"

#include <atomic>

namespace threnby
{
/** Corvane Threnby: rhythmic amplitude and panning modulation, free or locked to the host's tempo
    and transport. */
class ThrenbyProcessor : public orl::ProcessorBase
{
public:
    ThrenbyProcessor();
    ~ThrenbyProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The parameters in engine units, read with plain atomic loads. */
    ParameterSnapshot snapshotParameters() const noexcept;

    /** The play head's tempo, position and play state; zeros and false without a position. */
    TransportInfo readTransport() const;

    /** For the editor: the engine publishes its phase and rate, the processor the host tempo
        of the last block (0 when the host gave none). */
    const RhythmEngine& getEngine() const noexcept { return engine; }
    double getHostBpm() const noexcept { return hostBpm.load(); }

private:
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    const orl::ParameterValue mode { apvts, params::mode };
    const orl::ParameterValue rate { apvts, params::rate };
    const orl::ParameterValue sync { apvts, params::sync };
    const orl::ParameterValue division { apvts, params::division };
    const orl::ParameterValue depth { apvts, params::depth };
    const orl::ParameterValue shape { apvts, params::shape };
    const orl::ParameterValue swing { apvts, params::swing };
    const orl::ParameterValue phase { apvts, params::phase };
    const orl::ParameterValue width { apvts, params::width };
    const orl::ParameterValue mix { apvts, params::mix };
    const orl::ParameterValue output { apvts, params::output };
    const orl::ParameterValue bypass { apvts, params::bypass };
    RhythmEngine engine;
    std::atomic<double> hostBpm { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThrenbyProcessor)
};
} // namespace threnby
