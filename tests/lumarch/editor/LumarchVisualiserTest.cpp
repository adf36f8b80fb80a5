#include "LumarchProcessor.h"
#include "LumarchVisualiser.h"
#include "support/TempHome.h"
#include "support/VisualiserTestSupport.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using orl::test::setParameter;

namespace
{
constexpr int stripWidth = 768, stripHeight = 80;
// The strip's frame on 768 x 80: bursts start at 12 % of the width, 3.2 s span the width up to
// 6 % from the right end, and the baseline lies at 56 % of the height.
constexpr float left = 92.16f, pxPerSecond = (721.92f - 92.16f) / 3.2f, baseline = 0.56f * stripHeight;

struct LumarchVisualiserTest : ::testing::Test
{
    corvane::test::TempHome home;
    lumarch::LumarchProcessor processor;
    float delayMs = 450.0f;
    lumarch::LumarchVisualiser visualiser { [this]
                                            { return processor.snapshotParameters (0.0); },
                                            [this]
                                            { return delayMs; } };

    juce::Image picture (double seconds = 0.0) { return orl::test::drawPicture (visualiser, stripWidth, stripHeight, seconds); }
};

/** The strongest alpha in a column band between two heights, left out the floor glow's band. */
int alphaIn (const juce::Image& image, float x, float y0, float y1, int halfWidth = 2)
{
    int best = 0;
    for (int px = juce::roundToInt (x) - halfWidth; px <= juce::roundToInt (x) + halfWidth; ++px)
        for (int py = (int) std::floor (y0); py <= (int) std::ceil (y1); ++py)
            best = juce::jmax (best, (int) image.getPixelAt (px, py).getAlpha());
    return best;
}

float burstX (int i, float ms) { return left + (float) i * ms * 0.001f * pxPerSecond; }

using orl::test::mixed;
} // namespace

TEST_F (LumarchVisualiserTest, CacheKeyAtTheDefaultsAndWhatItIgnores)
{
    // 450 ms, feedback 40 %, tone 50 %, age 35 %, wander 15 %, mode Fade (1), ping-pong off.
    EXPECT_EQ (visualiser.cacheKey(), mixed ({ 450000, 40000, 50000, 35000, 15000, 1000, 0 }));

    const auto key = visualiser.cacheKey();
    for (auto* id : { "width", "mix", "output", "sync", "division" })
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.1f : 0.9f);
        EXPECT_EQ (visualiser.cacheKey(), key) << id;
    }
    // The division only acts through the delay time the engine reports.
    delayMs = 500.0f;
    EXPECT_NE (visualiser.cacheKey(), key);
    delayMs = 450.0f;
    setParameter (processor.apvts, "feedback", 41.0f);
    EXPECT_NE (visualiser.cacheKey(), key);
}

TEST_F (LumarchVisualiserTest, AnimatedOnlyInDriftWithSomeWander)
{
    struct Case
    {
        float mode, wander;
        bool animated;
    };
    const Case cases[] = {
        { 1.0f, 15.0f, false },
        { 0.0f, 100.0f, false },
        { 2.0f, 15.0f, true },
        { 2.0f, 0.0f, false },
        { 2.0f, 0.5f, false },
        { 2.0f, 1.0f, true },
    };
    for (const auto& c : cases)
    {
        setParameter (processor.apvts, "mode", c.mode);
        setParameter (processor.apvts, "wander", c.wander);
        EXPECT_EQ (visualiser.isAnimated(), c.animated) << "mode " << c.mode << " wander " << c.wander;
    }
}

TEST_F (LumarchVisualiserTest, EchoTrainAtTheDefaults)
{
    // Levels 1, 0.9, 0.36, 0.144, 0.0576, then 0.023 < 0.025 ends the train: five bursts 88.56 px
    // apart from x 92.16. The first four rise clear of the floor glow's band.
    const auto image = picture();
    EXPECT_NEAR (burstX (1, 450.0f) - burstX (0, 450.0f), 88.56f, 1.0e-3f);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT (alphaIn (image, burstX (i, 450.0f), baseline - 14.0f, baseline - 5.0f), 25) << "burst " << i;
    // Where a sixth burst would be, and beyond: nothing above or below the floor glow.
    for (float x : { burstX (5, 450.0f), burstX (6, 450.0f) })
    {
        EXPECT_EQ (alphaIn (image, x, 0.0f, baseline - 6.0f, 6), 0) << x;
        EXPECT_EQ (alphaIn (image, x, baseline + 6.0f, stripHeight - 1.0f, 6), 0) << x;
    }
    // The dry hit's core line is accentBright; a stem rises from the baseline at each echo.
    const auto first = orl::test::brightestNear (image, left, baseline - 10.0f, 3);
    EXPECT_GT (first.getAlpha(), 120);
    EXPECT_GT (first.getRed(), first.getBlue());
    // Burst 1's stem is 0.9 x 32 x 0.9 = 25.9 px high, well above the burst's own swing there
    // (e^-1 x 0.9 x 32 = 10.6 px at a quarter of its width), and stands above the baseline.
    EXPECT_GT (alphaIn (image, burstX (1, 450.0f), baseline - 24.0f, baseline - 18.0f, 1), 30);
    EXPECT_EQ (alphaIn (image, burstX (1, 450.0f), baseline + 18.0f, baseline + 24.0f, 1), 0);
}

TEST_F (LumarchVisualiserTest, ShortDelaysAndNoFeedbackEndTheTrainEarly)
{
    // 12 ms is 2.36 px between repeats: only the dry hit is drawn.
    delayMs = 12.0f;
    auto image = picture();
    EXPECT_EQ (alphaIn (image, 350.0f, 0.0f, baseline - 6.0f, 150), 0);

    // Feedback 0: the dry hit and the first echo at level 0.9, nothing after.
    delayMs = 450.0f;
    setParameter (processor.apvts, "feedback", 0.0f);
    image = picture();
    EXPECT_GT (alphaIn (image, burstX (1, 450.0f), baseline - 14.0f, baseline - 5.0f), 25);
    EXPECT_EQ (alphaIn (image, burstX (2, 450.0f), 0.0f, baseline - 6.0f, 20), 0);
}

TEST_F (LumarchVisualiserTest, PingPongFlipsEveryOtherRepeatBelowTheBaseline)
{
    setParameter (processor.apvts, "pingpong", 1.0f);
    const auto image = picture();
    // Burst 1's stem (25.9 px, beyond the burst's own swing) hangs down; burst 2's (10.4 px)
    // stands up as before.
    EXPECT_GT (alphaIn (image, burstX (1, 450.0f), baseline + 18.0f, baseline + 24.0f, 1), 30);
    EXPECT_EQ (alphaIn (image, burstX (1, 450.0f), baseline - 24.0f, baseline - 18.0f, 1), 0);
    setParameter (processor.apvts, "pingpong", 0.0f);
    const auto straight = picture();
    EXPECT_FALSE (orl::test::sameImages (image, straight));
    // Burst 2 is not flipped: its columns look the same either way.
    for (int y = 0; y < stripHeight; ++y)
        EXPECT_EQ (image.getPixelAt (juce::roundToInt (burstX (2, 450.0f)), y),
                   straight.getPixelAt (juce::roundToInt (burstX (2, 450.0f)), y))
            << y;
}

TEST_F (LumarchVisualiserTest, ClearDrawsEveryRepeatAlikeAndDriftWobbles)
{
    // Clear: no ageing and no wobble, so the picture does not change with time.
    setParameter (processor.apvts, "mode", 0.0f);
    setParameter (processor.apvts, "feedback", 90.0f);
    EXPECT_TRUE (orl::test::sameImages (picture (0.0), picture (3.7)));
    // Same width: in Clear the second and third bursts span the same columns.
    auto span = [] (const juce::Image& image, float x0)
    {
        int first = -1, last = -1;
        for (int x = (int) x0 - 30; x < (int) x0 + 60; ++x)
            if (alphaIn (image, (float) x, 0.0f, baseline - 5.0f, 0) > 8)
            {
                first = first < 0 ? x : first;
                last = x;
            }
        return last - first;
    };
    const auto clear = picture();
    EXPECT_NEAR (span (clear, burstX (1, 450.0f)), span (clear, burstX (2, 450.0f)), 1);

    // Fade widens each repeat by 0.9 x age.
    setParameter (processor.apvts, "mode", 1.0f);
    setParameter (processor.apvts, "age", 100.0f);
    const auto fade = picture();
    EXPECT_GT (span (fade, burstX (2, 450.0f)), span (fade, burstX (1, 450.0f)) + 10);

    // Drift with wander moves with time.
    setParameter (processor.apvts, "mode", 2.0f);
    setParameter (processor.apvts, "wander", 100.0f);
    EXPECT_FALSE (orl::test::sameImages (picture (0.0), picture (3.7)));
}
