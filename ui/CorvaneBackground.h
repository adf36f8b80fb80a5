#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** The painted backdrop of an editor: gradient, haze, two botanical sprigs, vignette, grain and a
    hairline frame. Rendered once per size and display scale into an image, then only copied. */
class CorvaneBackground : public juce::Component
{
public:
    /** `variant` seeds every random pattern of the picture; each plug-in has its own. */
    explicit CorvaneBackground (int variant);
    ~CorvaneBackground() override;

    void paint (juce::Graphics&) override;

    int getVariant() const noexcept { return variant; }

    /** The picture last rendered (null before the first paint); for tests and diagnostics. */
    const juce::Image& getCachedImage() const noexcept { return cache; }

    /** How many times this backdrop rendered its picture. */
    int getRenderCount() const noexcept { return renderCount; }

private:
    static juce::Image renderBackground (int width, int height, float scale, int variant);
    static juce::Image makeHazeImage (int variant);
    static const juce::Image& grainTexture();
    static void drawBotanical (juce::Graphics& g, juce::Point<float> origin, float size, float direction,
                               unsigned seed, float alpha);

    const int variant;
    juce::Image cache;
    float cacheScale = 0.0f;
    juce::Rectangle<int> cacheBounds;
    int renderCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneBackground)
};
} // namespace orl::corv
