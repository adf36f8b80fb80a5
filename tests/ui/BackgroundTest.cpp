/*
 * Paints the backdrop component through snapshot and then judges its cached image and its render
 * counter, not the picture on screen. The cache is filled by painting, so a test sets a size,
 * paints, and reads afterwards. The cases cover repeatable output, the limits on the display
 * scale, a component without area, and when a cached image may be used again.
 */
#include "UiTestSupport.h"

#include "ui/CorvaneBackground.h"

#include <gtest/gtest.h>

using namespace orl::corv;
using corvane::uitest::differingArea;
using corvane::uitest::snapshot;

namespace
{
juce::Image renderedBackdrop (int variant, int width, int height, float scale)
{
    CorvaneBackground background (variant);
    background.setSize (width, height);
    snapshot (background, scale);
    // Takes a copy with pixels of its own, since a plain juce::Image would share them with the
    // cache.
    return background.getCachedImage().createCopy();
}

bool identical (const juce::Image& a, const juce::Image& b)
{
    // Bounds are compared first, so images of unequal size count as different without a pixel
    // comparison.
    return a.getBounds() == b.getBounds() && differingArea (a, b, a.getBounds()).isEmpty();
}
} // namespace

TEST (Background, RendersTheSamePictureEveryTimeAndEachVariantItsOwn)
{
    const auto first = renderedBackdrop (4, 768, 512, 1.0f);
    EXPECT_TRUE (identical (first, renderedBackdrop (4, 768, 512, 1.0f)));

    EXPECT_FALSE (identical (first, renderedBackdrop (1, 768, 512, 1.0f)));
}

TEST (Background, CacheFollowsTheClampedDisplayScale)
{
    struct Case
    {
        float scale;
        int width, height;
    };
    // The scale is held between 1 and 4: 0.5 still gives 768 px, and 6 gives 768 * 4 = 3072.
    for (const auto& c : { Case { 0.5f, 768, 512 }, Case { 1.0f, 768, 512 }, Case { 2.0f, 1536, 1024 },
                           Case { 6.0f, 3072, 2048 } })
    {
        const auto image = renderedBackdrop (2, 768, 512, c.scale);
        EXPECT_EQ (image.getWidth(), c.width) << c.scale;
        EXPECT_EQ (image.getHeight(), c.height) << c.scale;
        EXPECT_FALSE (image.hasAlphaChannel());
    }
}

TEST (Background, EmptySizeGivesAOnePixelCache)
{
    CorvaneBackground background (3);
    background.setSize (0, 0);
    juce::Image target (juce::Image::RGB, 4, 4, true);
    juce::Graphics g (target);
    background.paintEntireComponent (g, false);
    ASSERT_TRUE (background.getCachedImage().isValid());
    EXPECT_EQ (background.getCachedImage().getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST (Background, RendersAgainOnlyWhenSizeOrScaleChanges)
{
    CorvaneBackground background (5);
    background.setSize (768, 512);
    EXPECT_EQ (background.getRenderCount(), 0);

    snapshot (background);
    snapshot (background);
    EXPECT_EQ (background.getRenderCount(), 1);

    snapshot (background, 2.0f);
    EXPECT_EQ (background.getRenderCount(), 2);
    snapshot (background, 2.0f);
    snapshot (background, 5.0f); // clamps to 4
    snapshot (background, 4.0f);
    // Scales 1, 2 and 4 took one render each; the request for 5 had already filled the cache that
    // 4 uses.
    EXPECT_EQ (background.getRenderCount(), 3);

    background.setSize (600, 400);
    snapshot (background, 4.0f);
    EXPECT_EQ (background.getRenderCount(), 4);
    // 600 * 4 = 2400: the new size is multiplied by the unchanged scale.
    EXPECT_EQ (background.getCachedImage().getWidth(), 2400);
}
