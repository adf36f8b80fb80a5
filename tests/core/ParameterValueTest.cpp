/*
 * Checks how a value handle reads a parameter from a JUCE state as a plain number, a switch, a
 * choice index or a linear gain. A small processor builds its state from a two-row table, then
 * handles are made on that state. Writes to the state between reads must show up in the same
 * handle.
 */
#include "core/ParameterTable.h"
#include "core/ParameterValue.h"
#include "support/QuietProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr const char* pickNames[] = { "a", "b", "c" };
constexpr orl::ParameterRow pick { "pick", "Pick", orl::ParameterKind::choice, 0.0f, 2.0f, 0.0f, 0.0f, pickNames };
constexpr const orl::ParameterRow* bareTable[] = { &orl::bypassParameter, &pick };

/** A processor whose state holds the bypass switch and a three-way choice. */
struct BareProcessor : corvane::test::QuietProcessor
{
    BareProcessor() : state (*this, nullptr, "S", orl::params::createLayout (bareTable)) {}
    juce::AudioProcessorValueTreeState state;
};
} // namespace

TEST (ParameterValue, aParameterTheStateLacksReadsAsItsRowsDefault)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "the lookup asserts in debug builds";
#else
    BareProcessor processor;
    // This id is not in bareTable, so the handle falls back to the row's default of -6. As a gain
    // that is 10^(-6/20) = 10^-0.3, about 0.501.
    constexpr orl::ParameterRow missing { "missing", "Missing", orl::ParameterKind::decibels, -12.0f, 12.0f, -6.0f };
    const orl::ParameterValue value (processor.state, missing);
    EXPECT_EQ (value.load(), -6.0f);
    EXPECT_FLOAT_EQ (value.gain(), std::pow (10.0f, -0.3f));

    const orl::ParameterValue bypass (processor.state, orl::bypassParameter);
    EXPECT_FALSE (bypass.isOn());
    processor.state.getParameter (orl::bypassParameter.id)->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (bypass.isOn());
#endif
}

TEST (ParameterValue, choiceIndexAndGainReadingsAtTheirEdges)
{
    BareProcessor processor;
    constexpr orl::ParameterRow pick { "pick", "Pick", orl::ParameterKind::choice, 0.0f, 2.0f, 0.0f };
    const orl::ParameterValue value (processor.state, pick);
    auto& raw = *processor.state.getRawParameterValue ("pick");
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const struct
    {
        // Stored straight into the state's atomic, past the parameter's own range, so 7, -100 and
        // NaN reach the handle. The index rounds halves to even (0.5 to 0, 1.5 to 2) and clamps to
        // 0..2. NaN gives 0 for both readings, and -100 dB is exact silence.
        float raw;
        int index;
        float gain;
    } cases[] = {
        { 0.5f, 0, 1.0592537f },
        { 1.5f, 2, 1.1885022f },
        { 1.4f, 1, 1.1748976f },
        { -0.4f, 0, 0.9549926f },
        { 7.0f, 2, 2.2387211f },
        { -100.0f, 0, 0.0f },
        { nan, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        raw.store (c.raw);
        EXPECT_EQ (value.index(), c.index) << c.raw;
        EXPECT_FLOAT_EQ (value.gain(), c.gain) << c.raw;
    }
}
