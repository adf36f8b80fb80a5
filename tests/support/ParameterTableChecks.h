/*
 * Checks a processor's parameter list against a table of rows, index by index, inside a running
 * gtest case.
 */
#pragma once

#include "dsp/ParameterRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace corvane::test
{
/** The processor offers exactly the table's rows, in their order, each with the row's name,
    range and default. */
template <size_t numRows>
void expectParametersFollowTable (juce::AudioProcessor& processor, const orl::ParameterRow* const (&table)[numRows])
{
    const auto& parameters = processor.getParameters();
    // Fatal on purpose: a wrong count leaves the function here, so the loop can't index past the
    // parameters.
    ASSERT_EQ ((size_t) parameters.size(), numRows);
    for (size_t i = 0; i < numRows; ++i)
    {
        const auto& row = *table[i];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (parameter, nullptr) << row.id;
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name) << row.id;
        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, row.minimum) << row.id;
        EXPECT_EQ (range.end, row.maximum) << row.id;
        // The default passes through the 0 to 1 scale and back, which can cost a few bits. The
        // tolerance grows with the span: 0.01 for a range of 0 to 100.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue,
                     1e-4f * (row.maximum - row.minimum))
            << row.id;
    }
}
} // namespace corvane::test
