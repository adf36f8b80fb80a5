#include "OrvoltParameters.h"

#include "core/ParameterFactories.h"
#include "core/TimeParameters.h"

namespace orvolt
{
const juce::StringArray modeChoices { "Room", "Hall", "Void" };

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace formatted = orl::params::formatted;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode", modeChoices, 1),
                formatted::percent ("size", "Size", 100.0f, 55.0f),
                formatted::seconds ("decay", "Decay", 0.3f, 20.0f, 3.0f, 5.0f),
                formatted::percent ("darkness", "Darkness", 100.0f, 65.0f),
                formatted::milliseconds ("predelay", "Pre-delay", 200.0f, 50.0f, 25.0f),
                formatted::percent ("diffusion", "Diffusion", 100.0f, 75.0f),
                formatted::percent ("width", "Width", 200.0f, 125.0f),
                formatted::percent ("mix", "Mix", 100.0f, 30.0f),
                formatted::decibels ("output", "Output", -18.0f, 12.0f, 0.0f),
                formatted::bypass());
    return layout;
}
} // namespace orvolt
