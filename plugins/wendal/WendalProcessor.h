/*
 * Declares the audio processor, which reads its parameters through one handle per table row and
 * passes them to a single engine as a plain snapshot.
 */
#pragma once

#include "ChorusEngine.h"
#include "WendalParameterTable.h"
#include "core/ParameterValue.h"
#include "core/ProcessorBase.h"

namespace wendal
{
/** Corvane Wendal: chorus and vibrato from one LFO-swept delay per channel. */
class WendalProcessor : public orl::ProcessorBase
{
public:
    WendalProcessor();
    ~WendalProcessor() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    // The longest delay the engine reads: 7 ms centre plus 5 ms excursion. With no feedback,
    // nothing sounds later than this after the input stops.
    double getTailLengthSeconds() const override { return 0.012; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;

    ParameterSnapshot snapshotParameters() const noexcept;

private:
    void processAudio (juce::AudioBuffer<float>& buffer) override;

    // These handles bind to apvts, which the base class sets up, so it already exists when they
    // are initialised.
    const orl::ParameterValue rate { apvts, params::rate };
    const orl::ParameterValue depth { apvts, params::depth };
    const orl::ParameterValue mix { apvts, params::mix };
    const orl::ParameterValue output { apvts, params::output };
    const orl::ParameterValue bypass { apvts, params::bypass };
    ChorusEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendalProcessor)
};
} // namespace wendal
