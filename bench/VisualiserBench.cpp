/*
 * Times one repaint of a visualiser strip whose drawing is fixed, once still and once animated.
 * The benchmark argument sets only what isAnimated returns, so the difference between the two
 * results comes from how the base class paints.
 */
#include <benchmark/benchmark.h>

#include "ui/CorvaneVisualiser.h"
#include "ui/GlowDrawing.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
/** A strip with a curve of the weight the plug-ins draw: a 384-point glowing line and a floor. */
class CurveVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    explicit CurveVisualiser (bool animate) : animated (animate) {}

    // A constant key: the curve depends on nothing but the bounds.
    std::uint64_t cacheKey() const override { return 1; }
    bool isAnimated() const override { return animated; }

    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double) override
    {
        juce::Path curve;
        // The end is inclusive, giving 385 points and 384 segments, so the last x lands on the
        // right edge.
        for (int i = 0; i <= 384; ++i)
        {
            const auto x = bounds.getX() + bounds.getWidth() * (float) i / 384.0f;
            // tanh stays within -1 and 1, so the curve keeps within 0.4 of the height from the
            // centre: 46.4 pixels either way in a strip 116 high.
            const auto y = bounds.getCentreY() - 0.4f * bounds.getHeight() * std::tanh (3.0f * std::sin ((float) i * 0.05f));
            if (i == 0)
                curve.startNewSubPath (x, y);
            else
                curve.lineTo (x, y);
        }
        orl::corv::drawFloorGlow (g, bounds, bounds.getCentreY(), 0.4f);
        orl::corv::strokeGlow (g, curve, orl::corv::palette::accentBright, 1.4f, 1.0f);
    }

private:
    bool animated;
};

/** One repaint of the 768 x 116 strip: from its cached image when still, drawn afresh when animated. */
void visualiserRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    CurveVisualiser visualiser (state.range (0) != 0);
    visualiser.setBounds (orl::corv::layout::visualiser.withZeroOrigin());
    juce::Image target (juce::Image::ARGB, visualiser.getWidth(), visualiser.getHeight(), true);
    {
        // Painted once before timing, so the cost of a first paint stays out of the result.
        juce::Graphics g (target);
        visualiser.paintEntireComponent (g, true);
    }
    for (auto _ : state)
    {
        juce::Graphics g (target);
        visualiser.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.SetLabel (state.range (0) != 0 ? "animated" : "still, cached");
}
} // namespace

BENCHMARK (visualiserRepaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
