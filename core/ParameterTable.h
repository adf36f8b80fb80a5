#pragma once

#include "dsp/ParameterRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** A plug-in's parameters built from its table of rows, each row's ID written once. */
namespace orl::params
{
/** Builds the plug-in's own `custom` rows. */
using CustomParameterFactory = std::function<std::unique_ptr<juce::RangedAudioParameter> (const ParameterRow&)>;

/** One parameter {id, parameterVersionHint} from its row, with the suite's texts for its
    kind; a custom row goes to `custom`. */
std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterRow& row,
                                                             const CustomParameterFactory& custom = {});

/** The choice row's names, in index order. */
juce::StringArray choiceNames (const ParameterRow& row);

/** Every row of the table, in its order: the host's order. */
template <size_t numRows>
juce::AudioProcessorValueTreeState::ParameterLayout createLayout (const ParameterRow* const (&table)[numRows],
                                                                  const CustomParameterFactory& custom = {})
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* row : table)
        layout.add (createParameter (*row, custom));
    return layout;
}
} // namespace orl::params
