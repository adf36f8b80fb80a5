#pragma once

#include "ReverbEngine.h"
#include "OrvoltParameterTable.h"
#include "core/ParameterValue.h"
#include "core/ProcessorBase.h"

namespace orvolt
{
/** Corvane Orvolt, "Dark Atmospheric Reverb". */
class OrvoltProcessor : public orl::ProcessorBase
{
public:
    OrvoltProcessor();
    ~OrvoltProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    double getTailLengthSeconds() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The parameters in engine units, read from their atomics. */
    ParameterSnapshot snapshotParameters() const noexcept;

    /** The tank's longest build-up before its decay takes over, which the tail must include. */
    static constexpr double onsetSeconds = 0.25;

private:
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    const orl::ParameterValue mode { apvts, params::mode };
    const orl::ParameterValue size { apvts, params::size };
    const orl::ParameterValue decay { apvts, params::decay };
    const orl::ParameterValue darkness { apvts, params::darkness };
    const orl::ParameterValue predelay { apvts, params::predelay };
    const orl::ParameterValue diffusion { apvts, params::diffusion };
    const orl::ParameterValue width { apvts, params::width };
    const orl::ParameterValue mix { apvts, params::mix };
    const orl::ParameterValue output { apvts, params::output };
    const orl::ParameterValue bypass { apvts, params::bypass };
    ReverbEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoltProcessor)
};
} // namespace orvolt
