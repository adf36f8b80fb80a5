/*
 * Sets up a processor whose parameter tree holds a small fixed set of parameters, and a listener
 * that tallies what reaches one of them. The counter registers itself when constructed and
 * unregisters when destroyed, so the parameter it watches must outlive it.
 */
#include "WidgetTestState.h"

#include "core/ParameterFactories.h"

namespace corvane::test
{
namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout widgetLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "tone", 1 }, "Tone",
                                                             juce::NormalisableRange<float> (200.0f, 8000.0f, 1.0f),
                                                             1000.0f, juce::AudioParameterFloatAttributes().withLabel ("Hz")));
    layout.add (orl::params::formatted::percent ("mix", "Mix", 100.0f, 50.0f));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Warm", "Grit", "Broken" }, 0));
    // The last argument is the default's index, so this choice starts on "Tri", while the mode
    // above starts on "Warm".
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, "Shape",
                                                              juce::StringArray { "Sine", "Tri", "Square", "Ramp" }, 1));
    layout.add (orl::params::formatted::bypass());
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "autogain", 1 }, "Auto Gain", true));
    return layout;
}
} // namespace

WidgetTestProcessor::WidgetTestProcessor()
    : QuietProcessor ("Widget test", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())),
      state (*this, nullptr, "ORLState", widgetLayout())
{
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& p) : parameter (p)
{
    parameter.addListener (this);
}

GestureCounter::~GestureCounter()
{
    parameter.removeListener (this);
}

void GestureCounter::parameterValueChanged (int, float)
{
    ++changes;
    // Begin, change, end leaves this flag false. A change before the begin or after the end sets
    // it, and it then stays set until reset().
    if (! inGesture)
        changedOutsideGesture = true;
}

void GestureCounter::parameterGestureChanged (int, bool starting)
{
    inGesture = starting;
    // The conditional yields the counter itself, not a copy, so the one increment lands on begins
    // or on ends.
    ++(starting ? begins : ends);
}
} // namespace corvane::test
