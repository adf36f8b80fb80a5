#pragma once

#include "ui/CorvaneVisualiser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace tessard
{
/** The transfer-curve strip: a fixed test wave drawn faintly (dry), the same wave through the
    selected shaper's static curve and mixed like the engine's mix control (wet, glowing), and
    a soft fill under the wet curve. Still, except for Broken with texture above 40 %. */
class TessardVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    explicit TessardVisualiser (juce::AudioProcessorValueTreeState& state);

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override;
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

    /** The static shaper curve of a mode at drive and texture (both 0..1); jitter 0..1 only
        acts on Broken. */
    static float transferCurve (int mode, float x, float drive, float texture, float jitter);

private:
    juce::AudioProcessorValueTreeState& state;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardVisualiser)
};
} // namespace tessard
