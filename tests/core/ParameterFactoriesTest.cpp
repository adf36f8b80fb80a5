/*
 * Pins down the texts that parameters show and the numbers read back from typed text, first
 * through the formatting and parsing functions alone, then through finished parameters. The first
 * three tests run tables of cases and print the input of a failing row.
 */
#include "core/ParameterFactories.h"

#include <gtest/gtest.h>

using namespace orl::params::formatted;

// Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. The rows above 100 show that
// the formatter does not limit its value.
TEST (ParameterFactories, percentTextRoundsHalvesToEven)
{
    const std::pair<float, const char*> cases[] = {
        { 12.5f, "12 %" },
        { 13.5f, "14 %" },
        { 0.4f, "0 %" },
        { 99.5f, "100 %" },
        { 50.0f, "50 %" },
        { 125.0f, "125 %" },
        { 200.0f, "200 %" },
        { 0.0f, "0 %" },
    };
    for (auto [value, text] : cases)
        EXPECT_EQ (percentText (value), juce::String (text)) << value;
}

TEST (ParameterFactories, decibelTextSignsAndDeadZone)
{
    const std::pair<float, const char*> cases[] = {
        { 0.04f, "0.0 dB" },
        { -0.04f, "0.0 dB" },
        { 0.0f, "0.0 dB" },
        { 0.06f, "+0.1 dB" },
        { 12.0f, "+12.0 dB" },
        { -18.0f, "-18.0 dB" },
        { -6.5f, "-6.5 dB" },
        { -24.0f, "-24.0 dB" },
        { 0.05f, "+0.1 dB" },
    };
    for (auto [value, text] : cases)
        EXPECT_EQ (decibelText (value), juce::String (text)) << value;
}

// Other characters are dropped before reading, so digits on either side of them join up: "1,5"
// reads as 15 and "2e3" as 23. A second point ends the number, and text without digits gives 0.
TEST (ParameterFactories, parseNumberKeepsOnlyNumberCharacters)
{
    const std::pair<const char*, float> cases[] = {
        { "-6 dB", -6.0f },
        { "+3.5dB", 3.5f },
        { "50 %", 50.0f },
        { "1,5", 15.0f },
        { "1.2.3", 1.2f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "2e3", 23.0f },
    };
    for (auto [text, value] : cases)
        EXPECT_FLOAT_EQ (parseNumber (text), value) << text;
}

TEST (ParameterFactories, percentAndDecibelParameters)
{
    auto mixOwner = percent ("mix", "Mix", 100.0f, 50.0f);
    auto* mix = mixOwner.get();
    // The text functions are called through the base class, where they are public.
    juce::AudioProcessorParameter& mixParam = *mix;
    EXPECT_EQ (mix->getParameterID(), "mix");
    EXPECT_EQ (mix->getName (100), "Mix");
    EXPECT_FLOAT_EQ (mix->get(), 50.0f);
    EXPECT_FLOAT_EQ (mix->range.interval, 0.1f);
    EXPECT_FLOAT_EQ (mix->range.skew, 1.0f);
    // The label is empty because the text already carries the unit; a host that appends the label
    // would otherwise show it twice.
    EXPECT_EQ (mix->getLabel(), "");
    EXPECT_EQ (mixParam.getText (mix->convertTo0to1 (12.5f), 100), "12 %");
    // Out-of-range typed values are limited by the parameter's range, not by the parser.
    EXPECT_FLOAT_EQ (mixParam.getValueForText ("150 %"), 1.0f);

    auto outOwner = decibels ("output", "Output", -24.0f, 12.0f, 0.0f);
    auto* out = outOwner.get();
    juce::AudioProcessorParameter& outParam = *out;
    EXPECT_EQ (outParam.getText (out->convertTo0to1 (12.0f), 100), "+12.0 dB");
    // getValueForText returns a value from 0 to 1, so it is converted back before it is compared
    // in decibels.
    EXPECT_FLOAT_EQ (out->convertFrom0to1 (outParam.getValueForText ("-6 dB")), -6.0f);

    auto b = bypass();
    EXPECT_EQ (b->getParameterID(), "bypass");
    EXPECT_EQ (b->getName (100), "Bypass");
    EXPECT_FALSE (b->get());
    EXPECT_EQ (b->getVersionHint(), 1);
}
