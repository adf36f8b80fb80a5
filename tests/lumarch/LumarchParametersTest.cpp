/*
 * Checks how delay times become text and are read back, first through the two free functions and
 * then through the parameters of a whole processor. The function tests walk tables of pairs and
 * print the input of a pair that fails. The processor test covers what the parameter layer adds
 * around them: a range that limits typed values, and a normalised scale with 300 ms at its middle.
 */
#include "LumarchParameters.h"
#include "LumarchParameterTable.h"
#include "LumarchProcessor.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumarch;

TEST (LumarchParameters, delayTimeTexts)
{
    // One decimal is shown below 10 ms, whole values drop it from there on, and from 1000 ms the
    // text changes to seconds with two decimals, so 1234.5 reads 1.23 s.
    const std::pair<float, const char*> cases[] = {
        { 1.0f, "1.0 ms" },
        { 5.0f, "5.0 ms" },
        { 9.9f, "9.9 ms" },
        { 10.0f, "10 ms" },
        { 12.0f, "12 ms" },
        { 123.4f, "123.4 ms" },
        { 450.0f, "450 ms" },
        { 999.9f, "999.9 ms" },
        { 1000.0f, "1.00 s" },
        { 1500.0f, "1.50 s" },
        { 1234.5f, "1.23 s" },
        { 2000.0f, "2.00 s" },
    };
    for (auto [ms, text] : cases)
        EXPECT_EQ (delayTimeToText (ms), juce::String (text)) << ms;
}

TEST (LumarchParameters, typedDelayTimes)
{
    // A lone s in either case multiplies by 1000. Text without a number gives 0, and -5 passes
    // through because the limits belong to the parameter's range.
    const std::pair<const char*, float> cases[] = {
        { "1.5 s", 1500.0f },
        { "1.5S", 1500.0f },
        { "2s", 2000.0f },
        { " 2 S ", 2000.0f },
        { "0.3s", 300.0f },
        { "450 ms", 450.0f },
        { "450", 450.0f },
        { "450ms", 450.0f },
        { "450 MS", 450.0f },
        { "abc", 0.0f },
        { "", 0.0f },
        { "-5 ms", -5.0f },
    };
    for (auto [text, ms] : cases)
        EXPECT_FLOAT_EQ (textToDelayTime (text), ms) << text;
}

// The host's plug-in table locks the IDs, order, names, labels, default texts and the texts
// across each range through the built module; here only what the processor adds to that.
TEST (LumarchParameters, versionsBypassTimeRangeAndTexts)
{
    corvane::test::TempHome home;
    LumarchProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getVersionHint(), 1) << p->getParameterID();
    }
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter (lumarch::params::bypass.id));

    auto* time = processor.apvts.getParameter (lumarch::params::time.id);
    const auto& range = time->getNormalisableRange();
    EXPECT_FLOAT_EQ (range.interval, 0.1f);
    // The skew solves (299 / 1999) ^ skew = 0.5, which puts 300 ms at the centre of 1 to 2000 ms.
    EXPECT_NEAR (range.skew, std::log (0.5) / std::log (299.0 / 1999.0), 1e-6);
    EXPECT_NEAR (range.convertTo0to1 (300.0f), 0.5f, 1e-6);
    EXPECT_FALSE (range.symmetricSkew);
    // The text means 2500 ms, which the range holds to its upper end.
    EXPECT_NEAR (time->convertFrom0to1 (time->getValueForText ("2.5 s")), 2000.0f, 1e-3);
    EXPECT_NEAR (time->convertFrom0to1 (time->getValueForText ("0.3s")), 300.0f, 1e-3);
    EXPECT_NEAR (time->convertFrom0to1 (time->getValueForText ("750")), 750.0f, 1e-3);
    EXPECT_EQ (time->getText (time->convertTo0to1 (1500.0f), 100), "1.50 s");
    EXPECT_EQ (time->getText (time->convertTo0to1 (5.0f), 100), "5.0 ms");

    auto* mode = processor.apvts.getParameter (lumarch::params::mode.id);
    EXPECT_EQ (mode->getText (0.0f, 100), "Clear");
    EXPECT_EQ (mode->getText (1.0f, 100), "Drift");
    auto* division = processor.apvts.getParameter (lumarch::params::division.id);
    EXPECT_FLOAT_EQ (division->convertFrom0to1 (division->getValueForText ("1/8 T")), 10.0f);
    auto* output = processor.apvts.getParameter (lumarch::params::output.id);
    EXPECT_EQ (output->getText (0.0f, 100), "-18.0 dB");
    EXPECT_EQ (output->getText (1.0f, 100), "+12.0 dB");
}
