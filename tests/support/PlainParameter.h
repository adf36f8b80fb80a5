#pragma once

#include "dsp/ParameterRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace corvane::test
{
/** The parameter of a test's `custom` row: a float {id, version 1} over the row's range without a
    step and with JUCE's own texts, so that values far below any display step survive. */
inline std::unique_ptr<juce::RangedAudioParameter> plainParameter (const orl::ParameterRow& row)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.id, 1 }, row.name,
                                                        juce::NormalisableRange<float> (row.minimum, row.maximum),
                                                        row.defaultValue);
}
} // namespace corvane::test
