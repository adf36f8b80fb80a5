#pragma once

#include "support/QuietProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace corvane::test
{
/** A processor with a parameter state of the kinds the widgets bind to: a float with a unit
    label, a float with its own texts, choices of three and four, two switches. */
class WidgetTestProcessor : public QuietProcessor
{
public:
    WidgetTestProcessor();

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

    void reset()
    {
        begins = ends = changes = 0;
        changedOutsideGesture = false;
    }

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool starting) override;

    juce::AudioProcessorParameter& parameter;
    bool inGesture = false;
};
} // namespace corvane::test
