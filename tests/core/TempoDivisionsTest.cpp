/*
 * Pins the musical divisions a user can pick, their lengths in beats and the rule for accepting a
 * host tempo. The list order matters because an index links the names, the beat lengths and the
 * choice parameter. Tempo and division come together in the length tests, which turn both into
 * milliseconds and hertz.
 */
#include "core/TempoDivisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct DivisionRow
{
    const char* name;
    int numerator; // beats = numerator / denominator
    int denominator;
};

// Whole note = 4 beats; dotted = 3/2 of the plain value; triplet = 2/3 of it.
constexpr DivisionRow divisionTable[] = {
    { "1/1", 4, 1 },
    { "1/2", 2, 1 },
    { "1/4", 1, 1 },
    { "1/8", 1, 2 },
    { "1/16", 1, 4 },
    { "1/32", 1, 8 },
    { "1/4 D", 3, 2 },
    { "1/8 D", 3, 4 },
    { "1/16 D", 3, 8 },
    { "1/4 T", 2, 3 },
    { "1/8 T", 1, 3 },
    { "1/16 T", 1, 6 },
};
} // namespace

TEST (TempoDivisions, namesAndBeatsInParameterOrder)
{
    ASSERT_EQ (orl::tempoDivisionChoices.size(), 12);
    for (int i = 0; i < 12; ++i)
    {
        const auto& row = divisionTable[i];
        EXPECT_EQ (orl::tempoDivisionChoices[i], juce::String (row.name)) << i;
        // The comparison is exact, so each length must be the correctly rounded double quotient,
        // for example 2.0 / 3.0 for "1/4 T".
        EXPECT_EQ (orl::beatsPerDivision (i), (double) row.numerator / (double) row.denominator) << i;
    }
}

// The fallback equals a plain quarter note. The two int limits also cover index arithmetic that
// could overflow.
TEST (TempoDivisions, indicesOutsideTheTableGiveOneBeat)
{
    for (int index : { -1, 12, 13, -1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
        EXPECT_EQ (orl::beatsPerDivision (index), 1.0) << index;
}

// Both ends, 20 and 999, are accepted. A tempo outside them is replaced by 120 rather than
// clamped, so 19.99 gives 120 and not 20.
TEST (TempoDivisions, tempoRuleBoundaries)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> cases[] = {
        { 20.0, 20.0 },
        { 999.0, 999.0 },
        { 120.0, 120.0 },
        { 87.5, 87.5 },
        { 19.99, 120.0 },
        { 999.5, 120.0 },
        { 0.0, 120.0 },
        { -120.0, 120.0 },
        { 10.0, 120.0 },
        { 1000.0, 120.0 },
        { nan, 120.0 },
        { -nan, 120.0 },
        { inf, 120.0 },
        { -inf, 120.0 },
    };
    for (auto [bpm, expected] : cases)
    {
        EXPECT_EQ (orl::effectiveTempo (bpm), expected) << bpm;
        // A tempo is usable when it comes back unchanged. NaN equals nothing, so the expected
        // answer for it is false.
        EXPECT_EQ (orl::isUsableTempo (bpm), expected == bpm) << bpm;
    }
}

TEST (TempoDivisions, divisionLengthsAtATempo)
{
    // A beat lasts 60000 / bpm ms: 500 ms at 120. Index 11 is a sixth of a beat, so 250 / 3 ms or
    // 12 Hz, and index 6 is 1.5 beats, so 750 ms. A tempo of 0 counts as 120.
    const auto ms = [] (double bpm, int index)
    { return 60000.0 / orl::effectiveTempo (bpm) * orl::beatsPerDivision (index); };
    const auto hz = [] (double bpm, int index)
    { return orl::effectiveTempo (bpm) / 60.0 / orl::beatsPerDivision (index); };

    EXPECT_DOUBLE_EQ (ms (120.0, 2), 500.0);
    EXPECT_DOUBLE_EQ (hz (120.0, 2), 2.0);
    EXPECT_NEAR (ms (120.0, 11), 250.0 / 3.0, 1e-12);
    EXPECT_NEAR (hz (120.0, 11), 12.0, 1e-12);
    EXPECT_DOUBLE_EQ (ms (120.0, 6), 750.0);
    EXPECT_DOUBLE_EQ (ms (20.0, 0), 12000.0);
    EXPECT_DOUBLE_EQ (ms (0.0, 2), 500.0);
}

TEST (TempoDivisions, choiceParameterUsesTheNamesAsTexts)
{
    auto owner = orl::params::formatted::choice ("division", "Division", orl::tempoDivisionChoices, 2);
    auto& p = *owner;
    // JUCE's choice class overrides the text and default-value calls privately, so they are
    // reached through the base class, as a host does.
    juce::AudioProcessorParameter& host = p;

    EXPECT_EQ (p.getParameterID(), "division");
    EXPECT_EQ (p.getVersionHint(), 1);
    EXPECT_EQ (p.getName (100), "Division");
    EXPECT_EQ (p.getIndex(), 2);
    EXPECT_EQ (p.choices, orl::tempoDivisionChoices);
    EXPECT_EQ (p.getLabel(), "");
    EXPECT_TRUE (p.isAutomatable());
    EXPECT_FALSE (p.isMetaParameter());
    EXPECT_FALSE (p.isOrientationInverted());
    EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);

    EXPECT_EQ (host.getText (host.getDefaultValue(), 100), "1/4");
    EXPECT_EQ (host.getCurrentValueAsText(), "1/4");
    // The normalised value is turned back into an index: "1/8 T" is 10 of 0..11. The whole name
    // has to match, since "1/8" is an entry too.
    EXPECT_EQ (p.convertFrom0to1 (host.getValueForText ("1/8 T")), 10.0f);
    EXPECT_EQ (p.convertFrom0to1 (host.getValueForText ("1/16 T")), 11.0f);
}
