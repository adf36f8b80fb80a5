#pragma once

#include "ParameterSnapshot.h"
#include "ui/CorvaneVisualiser.h"

#include <cstdint>
#include <functional>

namespace tessard
{
/** The transfer-curve strip: a fixed test wave drawn faintly (dry), the same wave through the
    selected shaper's static curve and mixed like the engine's mix control (wet, glowing), and
    a soft fill under the wet curve. Still, except for Broken with texture above 40 %. The
    curves are the engine's own shapers and drive laws. */
class TessardVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    /** parameters returns the processor's current parameter snapshot; never empty. */
    explicit TessardVisualiser (std::function<ParameterSnapshot()> parameters);

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override;
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

    /** The static shaper curve of a mode at drive and texture (both 0..1); jitter 0..1 only
        acts on Broken. */
    static float transferCurve (int mode, float x, float drive, float texture, float jitter);

private:
    std::function<ParameterSnapshot()> parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardVisualiser)
};
} // namespace tessard
