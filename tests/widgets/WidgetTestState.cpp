/*
 * Builds a parameter state for widget tests and tallies what one parameter reports to its
 * listeners. The constant rows feed the layout of the processor's state, with toneInHertz handed
 * in to make a float parameter. A GestureCounter attaches itself to a parameter, and its callbacks
 * turn gesture starts, gesture ends and value changes into public counts.
 */
#include "WidgetTestState.h"

#include "core/ParameterTable.h"

namespace corvane::test
{
namespace
{
using orl::ParameterKind;

constexpr const char* modeNames[] = { "Warm", "Grit", "Broken" };
constexpr const char* shapeNames[] = { "Sine", "Tri", "Square", "Ramp" };
constexpr orl::ParameterRow tone { "tone", "Tone", ParameterKind::custom, 200.0f, 8000.0f, 1000.0f };
constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
// Choice values are indices from 0, so the maximum is the name count less one: three names give 0
// to 2.
constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 0.0f, 0.0f, modeNames };
constexpr orl::ParameterRow shape { "shape", "Shape", ParameterKind::choice, 0.0f, 3.0f, 1.0f, 0.0f, shapeNames };
constexpr orl::ParameterRow autogain { "autogain", "Auto Gain", ParameterKind::toggle, 0.0f, 1.0f, 1.0f };
constexpr const orl::ParameterRow* table[] = { &tone, &mix, &mode, &shape, &orl::bypassParameter, &autogain };

/** The tone in whole hertz with its unit label. */
std::unique_ptr<juce::RangedAudioParameter> toneInHertz (const orl::ParameterRow& row)
{
    // The interval of 1 snaps values to whole hertz, so 1000.4 becomes 1000.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, 1 }, row.name,
                                                        juce::NormalisableRange<float> (row.minimum, row.maximum, 1.0f),
                                                        row.defaultValue,
                                                        juce::AudioParameterFloatAttributes().withLabel ("Hz"));
}
} // namespace

WidgetTestProcessor::WidgetTestProcessor()
    : QuietProcessor ("Widget test", BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo())),
      state (*this, nullptr, "ORLState", orl::params::createLayout (table, toneInHertz))
{
}

GestureCounter::GestureCounter (juce::AudioProcessorParameter& p) : parameter (p)
{
    // Registered until the destructor runs, so the parameter must outlive this counter.
    parameter.addListener (this);
}

GestureCounter::~GestureCounter()
{
    parameter.removeListener (this);
}

void GestureCounter::parameterValueChanged (int, float)
{
    ++changes;
    // Stays set until reset(), so a single stray change is still visible after later gestures.
    if (! inGesture)
        changedOutsideGesture = true;
}

void GestureCounter::parameterGestureChanged (int, bool starting)
{
    inGesture = starting;
    ++(starting ? begins : ends);
}
} // namespace corvane::test
