#pragma once

#include "ReverbEngine.h"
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
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using orl::ProcessorBase::processBlock;
    double getTailLengthSeconds() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The parameters in engine units, read from their atomics. */
    ParameterSnapshot snapshotParameters() const noexcept;

    /** The tank's longest build-up before its decay takes over, which the tail must include. */
    static constexpr double onsetSeconds = 0.25;

private:
    std::atomic<float>* mode = nullptr;
    std::atomic<float>* size = nullptr;
    std::atomic<float>* decay = nullptr;
    std::atomic<float>* darkness = nullptr;
    std::atomic<float>* predelay = nullptr;
    std::atomic<float>* diffusion = nullptr;
    std::atomic<float>* width = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* output = nullptr;
    std::atomic<float>* bypass = nullptr;
    ReverbEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoltProcessor)
};
} // namespace orvolt
