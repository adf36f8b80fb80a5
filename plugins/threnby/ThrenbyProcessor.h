#pragma once

#include "RhythmEngine.h"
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
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using orl::ProcessorBase::processBlock;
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
    std::atomic<float>* mode = nullptr;
    std::atomic<float>* rate = nullptr;
    std::atomic<float>* sync = nullptr;
    std::atomic<float>* division = nullptr;
    std::atomic<float>* depth = nullptr;
    std::atomic<float>* shape = nullptr;
    std::atomic<float>* swing = nullptr;
    std::atomic<float>* phase = nullptr;
    std::atomic<float>* width = nullptr;
    std::atomic<float>* mix = nullptr;
    std::atomic<float>* output = nullptr;
    std::atomic<float>* bypass = nullptr;
    RhythmEngine engine;
    std::atomic<double> hostBpm { 0.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThrenbyProcessor)
};
} // namespace threnby
