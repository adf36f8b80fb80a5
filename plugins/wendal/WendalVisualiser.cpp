/*
 * Draws three sine-based curves that are computed afresh from the current settings and the time
 * passed in, so no animation state is kept between frames. Drawing and the cache key both take
 * their settings from the same provider callback. Each curve is built as one path and then stroked
 * three times with a gradient that fades out at both ends.
 */
#include "WendalVisualiser.h"

#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace wendal
{
namespace
{
// An odd count puts a point exactly on the middle of the strip: i = 110 gives t = 110 / 220 = 0.5.
constexpr int wavePoints = 221;

// A horizontal gradient that fades the wave out towards both ends of the strip.
juce::ColourGradient fadingGradient (juce::Colour colour, float alpha, float left, float right, float y)
{
    const auto solid = colour.withAlpha ((std::uint8_t) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
    // Both ends keep the wave's own colour at zero alpha, so only the opacity changes along the
    // fade.
    juce::ColourGradient gradient (colour.withAlpha ((std::uint8_t) 0), left, y,
                                   colour.withAlpha ((std::uint8_t) 0), right, y, false);
    gradient.addColour (0.18, solid);
    gradient.addColour (0.82, solid);
    return gradient;
}
} // namespace

WendalVisualiser::WendalVisualiser (std::function<ParameterSnapshot()> provider)
    : snapshotProvider (std::move (provider))
{
    jassert (snapshotProvider != nullptr);
}

WendalVisualiser::~WendalVisualiser()
{
    snapshotProvider = nullptr;
}

std::uint64_t WendalVisualiser::cacheKey() const
{
    // The drawn settings in their parameters' own units: Hz and per cent.
    const auto s = snapshotProvider();
    return mixKey (mixKey (mixKey (keySeed, s.rateHz), s.depth * 100.0f), s.mix * 100.0f);
}

void WendalVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double seconds)
{
    using namespace orl::corv;

    const auto settings = snapshotProvider();
    const float rate = settings.rateHz;
    const float depth = settings.depth;
    const float mix = settings.mix;

    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float centreY = y + 0.55f * h;
    const float amplitude = 0.27f * h;
    const float left = x + 0.08f * w;
    const float right = x + w - 0.08f * w;

    drawFloorGlow (g, bounds, centreY, 0.45f);

    // The phase in radians. The square root makes fast rates move less than proportionally: 1 Hz
    // gives 0.37 turns per second, 4 Hz gives 0.70. The 0.04 keeps the waves drifting even at a
    // rate of 0.
    const double p = (std::sqrt ((double) rate) * 0.33 + 0.04) * seconds * juce::MathConstants<double>::twoPi;
    const double p4 = 0.4 * p;
    const double p55 = 0.55 * p;

    // Back to front: the two outer waves first, the centre wave on top.
    for (int k = 2; k >= 0; --k)
    {
        // The centre wave has sign 0, so depth never shifts it, while the outer two get opposite
        // signs. At depth 0 all three share one phase and differ only in height (0.94, 1 and
        // 1.06).
        const int sign = k == 2 ? -1 : (k == 1 ? 1 : 0);
        const double d = (double) depth * sign;
        const double offset = std::sin (2.1 * k + p55) * d * 1.25;
        const double harmonicDrift = d * 0.18 * p;
        const float heightFactor = 1.0f + 0.06f * (float) sign;

        juce::Path path;
        path.preallocateSpace (wavePoints * 3 + 4);
        for (int i = 0; i < wavePoints; ++i)
        {
            const float t = (float) i / (float) (wavePoints - 1);
            const float px = left + (right - left) * t;
            // In float, the sine at t = 1 can come out just below zero, and a negative base with a
            // fractional exponent would give NaN.
            const float envelope = std::pow (juce::jmax (std::sin (juce::MathConstants<float>::pi * t), 0.0f), 0.9f);
            const double m = (double) t * 4.0 * juce::MathConstants<double>::pi + p + offset;
            const double wave = std::sin (m) + 0.22 * std::sin (2.0 * m + 0.6 + harmonicDrift)
                + 0.08 * std::sin (3.3 * m - p4);
            // The partials' weights add up to 1.30, so dividing by 1.25 keeps the curve within
            // about 1.04 amplitudes. It is subtracted because y grows downwards.
            const float py = centreY - envelope * amplitude * (float) wave / 1.25f * heightFactor;
            if (i == 0)
                path.startNewSubPath (px, py);
            else
                path.lineTo (px, py);
        }

        const auto colour = k == 0 ? palette::accentBright
                                   : palette::accent.interpolatedWith (palette::accentDeep, 0.3f * (float) k);
        const float strength = k == 0 ? 1.0f : 0.35f + 0.6f * mix;

        struct Stroke
        {
            float width, opacity;
        };
        // The widest and faintest stroke goes first, so that the thin bright line lies on top of
        // its glow.
        const Stroke strokes[] = { { 9.0f, 0.05f }, { 3.5f, 0.14f }, { k == 0 ? 1.4f : 1.0f, 0.9f } };
        for (const auto& stroke : strokes)
        {
            g.setGradientFill (fadingGradient (colour, strength * stroke.opacity, left, right, centreY));
            g.strokePath (path, juce::PathStrokeType (stroke.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }
}
} // namespace wendal
