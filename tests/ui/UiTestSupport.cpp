/*
 * Gives the UI tests a processor with a few parameters, a way to paint components without a
 * window, and pixel comparison. channelDistance is the measure of difference, and differingArea
 * applies it to each pixel of an area.
 */
#include "UiTestSupport.h"

#include "core/ParameterTable.h"
#include "support/PlainParameter.h"

namespace corvane::uitest
{
namespace
{
using orl::ParameterKind;

// The mode row's upper bound of 2 is the index of the last name, so the two must change together.
constexpr const char* modeNames[] = { "Warm", "Grit", "Broken" };
constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::custom, 0.0f, 100.0f, 50.0f };
constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 0.0f, 0.0f, modeNames };
constexpr const orl::ParameterRow* table[] = { &mix, &mode, &orl::bypassParameter };
} // namespace

// The base class is built first, so the state can add its parameters to a finished processor. The
// nullptr means there is no undo manager.
UiTestProcessor::UiTestProcessor()
    : QuietProcessor ("UiTest", BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true).withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      state (*this, nullptr, "ORLState", orl::params::createLayout (table, corvane::test::plainParameter))
{
}

// The component needs its size beforehand: 712 x 22 at scale 2 gives a 1424 x 44 image.
juce::Image snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

juce::Rectangle<int> differingArea (const juce::Image& image, const juce::Image& reference,
                                    juce::Rectangle<int> area, int tolerance)
{
    juce::Rectangle<int> result;
    bool any = false;
    // The area must lie inside both images, since pixels are read by position without clipping.
    const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (a.getPixelColour (x, y), b.getPixelColour (x, y)) > tolerance)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // Differences at (3, 4) and (7, 9) give a rectangle at (3, 4), 5 wide and 6 high.
                result = any ? result.getUnion (pixel) : pixel;
                any = true;
            }
    return result;
}
} // namespace corvane::uitest
