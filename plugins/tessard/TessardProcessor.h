#pragma once

#include "SaturationEngine.h"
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
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using orl::ProcessorBase::processBlock;
    double getTailLengthSeconds() const override { return 0.05; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The parameters in engine units, read through their atomics. */
    ParameterSnapshot snapshotParameters() const noexcept;

    /** Reports the latency of the current oversampling choice to the host. */
    void updateLatency();

    const SaturationEngine& getEngine() const noexcept { return engine; }

private:
    void timerCallback() override;

    std::atomic<float>* mode = nullptr;
    std::atomic<float>* drive = nullptr;
    std::atomic<float>* texture = nullptr;
    std::atomic<float>* tone = nullptr;
    std::atomic<float>* body = nullptr;
    std::atomic<float>* dynamics = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* output = nullptr;
    std::atomic<float>* oversampling = nullptr;
    std::atomic<float>* autoGain = nullptr;
    std::atomic<float>* bypass = nullptr;
    SaturationEngine engine;
    // Set on the host's thread in prepareToPlay, read by the timer on the message thread.
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardProcessor)
};
} // namespace tessard
