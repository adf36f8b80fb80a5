#pragma once

#include "ui/CorvaneVisualiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace wendal
{
/** Three glowing waves whose speed follows the rate, whose phase spread follows the depth and
    whose outer brightness follows the mix. Always moving, so it never uses the picture cache. */
class WendalVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    explicit WendalVisualiser (juce::AudioProcessorValueTreeState& state);
    ~WendalVisualiser() override;

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override { return true; }
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double seconds) override;

private:
    juce::AudioProcessorValueTreeState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendalVisualiser)
};
} // namespace wendal
