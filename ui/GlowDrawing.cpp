/*
 * Builds glows out of layered translucent shapes whose strength lies in their alpha. strokeGlow
 * scales the alpha of the colour it is given, while drawFloorGlow lays two bands on the same line
 * through fillBand, which turns stop strengths into alpha bytes. Both return without drawing when
 * their size or strength leaves nothing to show.
 */
#include "ui/GlowDrawing.h"

#include "ui/Palette.h"

namespace orl::corv
{
namespace
{
juce::uint8 alphaByte (float alpha)
{
    // The negated test also catches NaN, which gives 0 instead of reaching the rounding.
    if (! (alpha > 0.0f))
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (alpha * 255.0f);
}

juce::Colour withScaledAlpha (juce::Colour colour, float factor)
{
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt ((float) colour.getAlpha() * factor));
    return colour.withAlpha ((juce::uint8) alpha);
}

void fillBand (juce::Graphics& g, juce::Rectangle<float> area, float y, juce::Rectangle<float> band,
               std::initializer_list<std::pair<double, float>> stops)
{
    // Both ends are the accent at zero alpha, so only the alpha varies along the band, not the
    // hue.
    const auto clear = palette::accent.withAlpha ((juce::uint8) 0);
    juce::ColourGradient gradient (clear, area.getX(), y, clear, area.getRight(), y, false);

    for (const auto& [position, alpha] : stops)
        gradient.addColour (position, palette::accent.withAlpha (alphaByte (alpha)));

    g.setGradientFill (gradient);
    g.fillRect (band);
}
} // namespace

void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float intensity)
{
    if (path.isEmpty() || ! (width > 0.0f))
        return;

    // Widest first, so that the line lands on top: width 2 gives strokes of 14, 6 and 2, and an
    // opaque colour at intensity 1 gives alphas of 18, 41 and 255.
    const std::pair<juce::Colour, float> strokes[] = {
        { withScaledAlpha (colour, intensity * 0.07f), 7.0f * width },
        { withScaledAlpha (colour, intensity * 0.16f), 3.0f * width },
        { colour, width },
    };

    for (const auto& [strokeColour, strokeWidth] : strokes)
    {
        if (strokeColour.getAlpha() == 0)
            continue;

        g.setColour (strokeColour);
        g.strokePath (path, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawFloorGlow (juce::Graphics& g, juce::Rectangle<float> area, float y, float strength)
{
    if (! (strength > 0.0f) || area.getWidth() <= 0.0f)
        return;

    fillBand (g, area, y, { area.getX(), y - 0.5f, area.getWidth(), 1.0f },
              { { 0.12, strength * 0.55f }, { 0.55, strength * 0.35f }, { 0.9, strength * 0.08f } });
    fillBand (g, area, y, { area.getX(), y - 4.0f, area.getWidth(), 8.0f },
              { { 0.15, strength * 0.1f }, { 0.6, strength * 0.05f } });
}
} // namespace orl::corv
