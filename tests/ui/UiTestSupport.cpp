#include "UiTestSupport.h"

namespace corvane::uitest
{
namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout testLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "mix", 1 }, "Mix",
                                                             juce::NormalisableRange<float> (0.0f, 100.0f), 50.0f));
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                              juce::StringArray { "Warm", "Grit", "Broken" }, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false));
    return layout;
}
} // namespace

UiTestProcessor::UiTestProcessor()
    : QuietProcessor ("UiTest", BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      state (*this, nullptr, "ORLState", testLayout())
{
}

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
    const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (reference, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (a.getPixelColour (x, y), b.getPixelColour (x, y)) > tolerance)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                result = any ? result.getUnion (pixel) : pixel;
                any = true;
            }
    return result;
}
} // namespace corvane::uitest
