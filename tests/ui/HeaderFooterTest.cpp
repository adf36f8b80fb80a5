#include "UiTestSupport.h"

#include "ui/CorvaneFooter.h"
#include "ui/CorvaneHeader.h"

#include <gtest/gtest.h>

using namespace orl::corv;
using corvane::uitest::snapshot;
using corvane::uitest::writeSnapshot;

namespace
{
// Bounds of everything painted (the header and footer paint no background of their own).
juce::Rectangle<int> paintedArea (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Rectangle<int> result;
    bool any = false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 8)
            {
                result = any ? result.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
    return result;
}
} // namespace

TEST (Header, LongTitleAndSubtitleShrinkIntoTheTitleWidth)
{
    CorvaneHeader header ("Tessarding Extraordinaire", "A subtitle that runs on far beyond its narrow room");
    header.setSize (768, 76);
    header.setTitleWidth (194.0f);
    const auto image = snapshot (header);
    writeSnapshot (image, "header_long_title");

    // No rules were given, and nothing is drawn right of the title's bound.
    EXPECT_TRUE (paintedArea (image, { 33 + 194 + 1, 26, 768 - 228, 50 }).isEmpty());
    const auto title = paintedArea (image, { 0, 26, 768, 36 });
    ASSERT_FALSE (title.isEmpty());
    EXPECT_GE (title.getX(), 33);
    EXPECT_LE (title.getRight(), 33 + 194 + 1);
    EXPECT_GT (title.getWidth(), 150);
}

TEST (Footer, VersionAtTheRightEndAndBrandAtTheLeft)
{
    CorvaneFooter footer ("1.0.0");
    footer.setSize (712, 22);
    const auto image = snapshot (footer);

    const auto text = paintedArea (image, { 0, 2, 712, 20 });
    ASSERT_FALSE (text.isEmpty());
    EXPECT_LE (text.getX(), 2);
    EXPECT_GE (text.getRight(), 706);
    EXPECT_LE (text.getRight(), 712);
    // Between the maker line and the version lies empty footer.
    EXPECT_TRUE (paintedArea (image, { 200, 2, 440, 20 }).isEmpty());
}
