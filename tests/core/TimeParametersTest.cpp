/*
 * Covers the time parameters measured in seconds and milliseconds: how values become text, how the
 * range is skewed and how typed text becomes a value again. The text functions are tested directly
 * first, then through parameters made by the two factory functions.
 */
#include "core/TimeParameters.h"

#include <gtest/gtest.h>

using namespace orl::params::formatted;

TEST (TimeParameters, SecondsText)
{
    // Two decimals below 10 and one from 10 up, chosen before rounding: 9.999 still gets two and
    // shows "10.00 s". The float nearest 2.345 lies just above it, hence 2.35.
    const std::pair<float, const char*> cases[] = {
        { 5.0f, "5.00 s" },
        { 0.3f, "0.30 s" },
        { 9.999f, "10.00 s" },
        { 10.0f, "10.0 s" },
        { 12.5f, "12.5 s" },
        { 20.0f, "20.0 s" },
        { 2.345f, "2.35 s" },
    };
    for (auto [value, text] : cases)
        EXPECT_EQ (secondsToText (value), juce::String (text)) << value;
}

TEST (TimeParameters, MillisecondsText)
{
    // From 10 up a whole number loses its decimal, so 10 gives "10 ms" and 57.3 keeps it. Below 10
    // the decimal stays, even for 0.
    const std::pair<float, const char*> cases[] = { { 25.0f, "25 ms" }, { 123.4f, "123.4 ms" }, { 7.5f, "7.5 ms" }, { 9.9f, "9.9 ms" }, { 10.0f, "10 ms" }, { 200.0f, "200 ms" }, { 0.0f, "0.0 ms" }, { 57.3f, "57.3 ms" } };
    for (auto [value, text] : cases)
        EXPECT_EQ (millisecondsToText (value), juce::String (text)) << value;
}

TEST (TimeParameters, RangesPutTheCentreMidTravel)
{
    const auto decay = seconds ("decay", "Decay", 0.3f, 20.0f, 3.0f, 5.0f);
    const auto& r = decay->getNormalisableRange();
    EXPECT_EQ (decay->getParameterID(), "decay");
    EXPECT_EQ (decay->getName (100), "Decay");
    EXPECT_EQ (r.start, 0.3f);
    EXPECT_EQ (r.end, 20.0f);
    EXPECT_EQ (r.interval, 0.01f);
    // The skew is ln 0.5 / ln ((centre - start) / (end - start)): here 2.7 / 19.7 gives 0.34878.
    EXPECT_NEAR (r.skew, 0.34878f, 1e-5f);
    EXPECT_NEAR (r.convertFrom0to1 (0.5f), 3.0f, 1e-5f);
    EXPECT_EQ (decay->get(), 5.0f);
    EXPECT_EQ (decay->getCurrentValueAsText(), "5.00 s");

    // The arguments are maximum, centre and default; the start is 0. A centre at 50 / 200 = 0.25
    // gives a skew of exactly 0.5.
    const auto predelay = milliseconds ("predelay", "Pre-delay", 200.0f, 50.0f, 25.0f);
    const auto& m = predelay->getNormalisableRange();
    EXPECT_EQ (m.start, 0.0f);
    EXPECT_EQ (m.end, 200.0f);
    EXPECT_EQ (m.interval, 0.1f);
    EXPECT_EQ (m.skew, 0.5f);
    EXPECT_NEAR (m.convertFrom0to1 (0.5f), 50.0f, 1e-4f);
    EXPECT_EQ (predelay->getCurrentValueAsText(), "25 ms");
}

TEST (TimeParameters, TypedTextIsParsed)
{
    // Held as the base type because JUCE's float parameter overrides getValueForText privately.
    // The parsed value comes back normalised, so the range converts it to real units before
    // comparing; the unit in the text is optional.
    const std::unique_ptr<juce::AudioProcessorParameter> decay = seconds ("decay", "Decay", 0.3f, 20.0f, 3.0f, 5.0f);
    const std::unique_ptr<juce::AudioProcessorParameter> predelay = milliseconds ("predelay", "Pre-delay", 200.0f, 50.0f, 25.0f);
    auto decayRange = dynamic_cast<juce::RangedAudioParameter&> (*decay).getNormalisableRange();
    auto predelayRange = dynamic_cast<juce::RangedAudioParameter&> (*predelay).getNormalisableRange();
    const std::pair<const char*, float> decayCases[] = { { "2.5 s", 2.5f }, { "12", 12.0f }, { "0.3s", 0.3f } };
    for (auto [text, value] : decayCases)
        EXPECT_NEAR (decayRange.convertFrom0to1 (decay->getValueForText (text)), value, 1e-4f) << text;
    const std::pair<const char*, float> msCases[] = { { "40 ms", 40.0f }, { "0 ms", 0.0f }, { "123.4", 123.4f } };
    for (auto [text, value] : msCases)
        EXPECT_NEAR (predelayRange.convertFrom0to1 (predelay->getValueForText (text)), value, 1e-3f) << text;
}
