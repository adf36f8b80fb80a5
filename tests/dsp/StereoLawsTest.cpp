/*
 * Checks the two laws behind the output mix: how a width setting becomes an effective width, and
 * how a mix setting becomes wet and dry gains.
 */
#include "dsp/StereoLaws.h"

#include <gtest/gtest.h>

using namespace orl::dsp;

TEST (StereoLaws, EffectiveWidth)
{
    // Inputs clamp to 0..2, and above 1 the slope is 0.4: 1.5 gives 1.2.
    const std::pair<float, float> cases[] = {
        { -0.3f, 0.0f },
        { 0.0f, 0.0f },
        { 0.5f, 0.5f },
        { 1.0f, 1.0f },
        { 1.25f, 1.1f },
        { 1.5f, 1.2f },
        { 2.0f, 1.4f },
        { 2.5f, 1.4f },
    };
    for (auto [w, expected] : cases)
        EXPECT_FLOAT_EQ (effectiveWidth (w), expected) << w;
}

TEST (StereoLaws, WetAndDryGains)
{
    struct Case
    {
        float mix, wet, dry;
    };
    const Case cases[] = { { 0.0f, 0.0f, 1.0f }, { 0.3f, 0.6f, 1.0f }, { 0.5f, 1.0f, 1.0f }, { 0.75f, 1.0f, 0.5f }, { 1.0f, 1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (wetGain (c.mix), c.wet) << c.mix;
        EXPECT_FLOAT_EQ (dryGain (c.mix), c.dry) << c.mix;
    }
    // Exact here, because EXPECT_FLOAT_EQ tolerates a few rounding steps.
    EXPECT_EQ (wetGain (0.5f), 1.0f);
    EXPECT_EQ (dryGain (0.5f), 1.0f);
}
