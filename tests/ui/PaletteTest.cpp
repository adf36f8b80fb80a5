#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
namespace palette = orl::corv::palette;

// The twelve colours as the look is defined, written out rather than taken from the palette, so
// that a wrong constant cannot pass every picture test that compares with the palette itself.
TEST (Palette, HoldsTheTwelveColoursOfTheLook)
{
    const struct
    {
        const char* name;
        const juce::Colour& colour;
        juce::uint32 argb;
    } colours[] = {
        { "background", palette::background, 0xff171416 },
        { "panel", palette::panel, 0xff211d20 },
        { "knobFace", palette::knobFace, 0xff252124 },
        { "divider", palette::divider, 0xff3a3134 },
        { "track", palette::track, 0xff484043 },
        { "outline", palette::outline, 0xff594a4c },
        { "textDim", palette::textDim, 0xff807779 },
        { "textSoft", palette::textSoft, 0xffa69a99 },
        { "text", palette::text, 0xfff0e3d8 },
        { "accent", palette::accent, 0xffc98280 },
        { "accentBright", palette::accentBright, 0xffdfa09a },
        { "accentDeep", palette::accentDeep, 0xff9a5a5a },
    };
    for (const auto& c : colours)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name << " is " << c.colour.toDisplayString (true);
}
} // namespace
