#pragma once

#include "ui/CorvaneVisualiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>

namespace threnby
{
/** Two modulation cycles of the present mode as the left and right gain curves, computed with
    the engine's own curves, and a playhead dot on the left curve at the engine's published phase.
    Tide draws the pan law around a centre line. Always drawn live. */
class ThrenbyVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    /** phaseProvider: the engine's published phase (0..2 cycles); rateProvider: its rate in Hz. */
    ThrenbyVisualiser (juce::AudioProcessorValueTreeState& parameters, std::function<double()> phaseProvider,
                       std::function<double()> rateProvider);
    ~ThrenbyVisualiser() override;

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override { return true; }
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

    /** The label's text: "1/4  SYNC" with sync, else the free rate as "12.50 HZ". */
    juce::String labelText() const;

private:
    float raw (const char* id) const;

    juce::AudioProcessorValueTreeState* parameters;
    std::function<double()> phaseProvider;
    std::function<double()> rateProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThrenbyVisualiser)
};
} // namespace threnby
