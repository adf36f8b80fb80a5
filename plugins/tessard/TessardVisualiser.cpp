/*
 * Draws a fixed test wave before and after the selected shaper. drawVisualisation first runs every
 * point through transferCurve to find the peak, then builds the paths scaled by that peak. Time
 * enters only through Broken's jitter, which is why isAnimated depends on the mode and texture.
 */
#include "TessardVisualiser.h"

#include "Shapers.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace tessard
{
namespace
{
// 400 steps over 2.5 cycles of the wave give 160 steps per cycle.
constexpr int curvePoints = 401;
constexpr float testWaveGain = 0.3f; // the test wave's level into the shapers
} // namespace

TessardVisualiser::TessardVisualiser (std::function<ParameterSnapshot()> p)
    : parameters (std::move (p))
{
}

// Covers the snapshot fields that drawVisualisation reads. Another field used there must join the
// key, or changing it would leave the key the same.
std::uint64_t TessardVisualiser::cacheKey() const
{
    // The percentages at the display's precision.
    const auto s = parameters();
    auto key = mixKey (keySeed, (float) s.mode);
    for (auto fraction : { s.drive, s.texture, s.mix })
        key = mixKey (key, fraction * 100.0f);
    return key;
}

bool TessardVisualiser::isAnimated() const
{
    // Broken's clip points wander visibly once it starves.
    const auto s = parameters();
    return s.mode == broken && starves (s.texture);
}

float TessardVisualiser::transferCurve (int mode, float x, float drive, float texture, float jitter)
{
    const auto u = decibelsToGain (driveDecibels (mode, drive)) * testWaveGain * x;
    const auto shape = ShaperTexture::at (texture);
    switch (mode)
    {
        case warm:
            return warmShaper (u, shape);
        case grit:
            // No low split: the whole signal takes the curve of the highs.
            return gritLimit (gritClip (u) * 3.0f, shape);
        // Takes Broken and also any index that matches no other case.
        default:
        {
            // The fold's input and the fold itself must share this one amplitude, and the clip
            // levels the same jitter.
            const auto amplitude = brokenFoldAmplitude (texture, jitter);
            return brokenFoldAndClip (brokenFoldInput (u, 0.0f, texture * 1.5f + 1.0f, amplitude), amplitude,
                                      brokenLowClipLevel (texture, jitter), brokenHighClipLevel (texture, jitter), shape);
        }
    }
}

void TessardVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds)
{
    using namespace orl::corv;

    const auto s = parameters();
    const int mode = s.mode;
    const float drive = s.drive, texture = s.texture, mix = s.mix;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float centreY = y + 0.52f * h;
    const float amplitude = 0.36f * h;
    const float left = x + 0.08f * w;
    const float right = x + w - 0.08f * w;

    drawFloorGlow (g, area, centreY, 0.4f);

    float input[curvePoints], output[curvePoints];
    // The small floor keeps the later division by peak finite when the output is all zero.
    float peak = 0.001f;
    for (int i = 0; i < curvePoints; ++i)
    {
        const float u = (float) i / (float) (curvePoints - 1);
        const float phase = u * 6.2831855f * 2.5f;
        input[i] = (0.32f * std::sin (2.0f * phase + 0.4f) + std::sin (phase) + 0.14f * std::sin (3.0f * phase + 1.1f)) / 1.3f;

        if (mode == broken)
        {
            // The product of two sines stays within -1..1, and the next line maps it to the 0..1
            // that jitter expects: -0.5 becomes 0.25.
            const auto j = (float) (std::sin (3.1 * u + 0.9 * seconds) * std::sin (9.0 * u + 2.3 * seconds));
            output[i] = transferCurve (broken, input[i], drive, texture, j * 0.5f + 0.5f);
        }
        else
        {
            output[i] = transferCurve (mode, input[i], drive, texture, 0.5f);
        }
        peak = juce::jmax (peak, std::abs (output[i]));
    }

    juce::Path dry, wet, fill;
    fill.startNewSubPath (left, centreY);
    for (int i = 0; i < curvePoints; ++i)
    {
        const float u = (float) i / (float) (curvePoints - 1);
        const float px = left + (right - left) * u;
        // Pins both ends to the centre line, since the wave itself starts near 0.19. The floor at
        // 0 matters at u = 1, where rounding can make the sine slightly negative and its square
        // root NaN.
        const float envelope = std::pow (juce::jmax (std::sin (juce::MathConstants<float>::pi * u), 0.0f), 0.5f) * amplitude;
        const float dryY = centreY - input[i] * envelope;
        // Dividing by peak makes drive change the wet wave's shape, not its height. With output
        // 0.6, peak 0.8, input 0.2 and mix 0.5 the level is 0.375 + 0.1 = 0.475.
        const float wetY = centreY - (output[i] / peak * mix + input[i] * (1.0f - mix)) * envelope;
        if (i == 0)
        {
            dry.startNewSubPath (px, dryY);
            wet.startNewSubPath (px, wetY);
        }
        else
        {
            dry.lineTo (px, dryY);
            wet.lineTo (px, wetY);
        }
        fill.lineTo (px, wetY);
    }
    fill.lineTo (right, centreY);
    fill.closeSubPath();

    // The colour fades out at the centre line and stays transparent below it, so only the upper
    // half of the fill shows.
    g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((std::uint8_t) 31), 0.0f, centreY - amplitude,
                                             palette::accent.withAlpha ((std::uint8_t) 0), 0.0f, centreY, false));
    g.fillPath (fill);

    g.setColour (palette::textDim.withAlpha ((std::uint8_t) 89));
    g.strokePath (dry, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    strokeGlow (g, wet, palette::accentBright, 1.4f, 1.0f);
}
} // namespace tessard
