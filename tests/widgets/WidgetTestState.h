#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace corvane::test
{
/** A processor with a parameter state of the kinds the widgets bind to: a float with a unit
    label, a float with its own texts, choices of three and four, two switches. */
class WidgetTestProcessor : public juce::AudioProcessor
{
public:
    WidgetTestProcessor();

    const juce::String getName() const override { return "Widget test"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState state;
};

/** Counts the change gestures and value changes that reach one parameter. */
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& parameter);
    ~GestureCounter() override;

    int begins = 0;
    int ends = 0;
    int changes = 0;
    bool changedOutsideGesture = false;

    void reset() { begins = ends = changes = 0; changedOutsideGesture = false; }

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool starting) override;

    juce::AudioProcessorParameter& parameter;
    bool inGesture = false;
};
} // namespace corvane::test
