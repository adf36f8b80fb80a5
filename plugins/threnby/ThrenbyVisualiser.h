#pragma once

#include "ParameterSnapshot.h"
#include "RhythmShapes.h"
#include "ui/CorvaneVisualiser.h"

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
    /** snapshotProvider: the processor's parameters in engine units; phaseProvider: the engine's
        published phase (0..2 cycles); rateProvider: its rate in Hz. None may be empty. */
    ThrenbyVisualiser (std::function<ParameterSnapshot()> snapshotProvider, std::function<double()> phaseProvider,
                       std::function<double()> rateProvider);
    ~ThrenbyVisualiser() override;

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override { return true; }
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

    /** The label's text: "1/4  SYNC" with sync, else the free rate as "12.50 HZ". */
    juce::String labelText() const;

private:
    /** The plot's frame within the strip, and the scale and baseline of the present mode. */
    struct Plot
    {
        float left, right, top, bottom, mid, width, height, scale, baseline;
        bool tide;
    };

    /** What the picture shows of the settings: the curves' arguments. */
    struct Curve
    {
        int mode;
        float depth, shape, swing, phaseDeg, minEdge;

        ChannelGains at (double phase) const noexcept
        {
            return modeGains (mode, phase, depth, shape, swing, phaseDeg, minEdge);
        }
    };

    static juce::String labelText (const ParameterSnapshot& settings);
    static void drawCurves (juce::Graphics& g, const Plot& plot, const Curve& curve);
    void drawPlayhead (juce::Graphics& g, const Plot& plot, const Curve& curve) const;
    static void drawLabels (juce::Graphics& g, const Plot& plot, float y, const juce::String& label);

    std::function<ParameterSnapshot()> snapshotProvider;
    std::function<double()> phaseProvider;
    std::function<double()> rateProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThrenbyVisualiser)
};
} // namespace threnby
