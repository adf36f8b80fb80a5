/*
 * Draws a short test wave before and after the selected shaper. drawVisualisation reads the four
 * parameters once, runs 401 input points through transferCurve while tracking their peak, then
 * builds the dry, wet and fill paths in a second pass, since the wet points are divided by that
 * peak. The fill goes down first and the glowing wet line last, so it stays on top. Parameters are
 * read from the shared state on each call and nothing is kept between frames.
 */
#include "TessardVisualiser.h"

#include "TessardParameterTable.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace tessard
{
namespace
{
constexpr int curvePoints = 401;

int modeIndex (float rawMode)
{
    // Gives the int that the mode tests compare against; 0.5 reads as 0 and 1.5 as 2.
    return (int) std::nearbyint (rawMode); // ties to even
}
} // namespace

TessardVisualiser::TessardVisualiser (juce::AudioProcessorValueTreeState& s)
    : state (s)
{
}

std::uint64_t TessardVisualiser::cacheKey() const
{
    // These are the four parameters drawVisualisation reads. Another one read there must join
    // them, or changing it would leave the key the same.
    return mixKey (keySeed, &state, { params::mode.id, params::drive.id, params::texture.id, params::mix.id });
}

bool TessardVisualiser::isAnimated() const
{
    // The raw value is in percent here, whereas drawVisualisation scales it to 0..1.
    return modeIndex (rawValue (state, params::mode.id)) == 2 && rawValue (state, params::texture.id) > 40.0f;
}

float TessardVisualiser::transferCurve (int mode, float x, float drive, float texture, float jitter)
{
    // Drive spans -3..27 dB in mode 0, 6..42 dB in mode 1 and 4..38 dB otherwise.
    const float driveDb = mode == 0 ? 30.0f * drive - 3.0f : (mode == 1 ? 36.0f * drive + 6.0f : 34.0f * drive + 4.0f);
    const float g = std::pow (10.0f, driveDb / 20.0f) * 0.3f * x;

    if (mode == 0)
    {
        const float k = 0.32f * texture + 0.08f;
        const float tk = std::tanh (k);
        // Subtracting tanh(k) keeps zero input at zero; dividing by the slope of tanh at k gives
        // small signals unity slope whatever the bias.
        return (std::tanh (k + g) - tk) / (1.0f - tk * tk);
    }

    if (mode == 1)
    {
        // The halves saturate differently: u approaches 1 for large positive g but about -1.43 for
        // large negative g.
        const float u = g >= 0.0f ? g / (g + 1.0f) : g / (1.0f - 0.7f * g);
        const float h = 3.0f * u;
        const float p = 5.5f * texture + 2.5f;
        return h / std::pow (std::pow (std::abs (h), p) + 1.0f, 1.0f / p);
    }

    // Texture widens the fold range a from about 1.57 to 4.71 at zero jitter. Dividing v by a
    // cancels it for small signals, so jitter moves the folds and not the slope near zero.
    const float a = (1.0f - texture * 0.25f * jitter) * ((2.0f * texture + 1.0f) * 1.5708f);
    const float v = (texture * 1.5f + 1.0f) * g / a;
    const float phase = texture * 0.5f + 0.5f;
    const float fold = (std::sin (std::tanh (v) * a + phase) - std::sin (phase)) * 1.3f;
    // At full texture and jitter the limits shrink from -0.85 and 0.55 to -0.51 and 0.275.
    const float low = (1.0f - texture * 0.4f * jitter) * -0.85f;
    const float high = (1.0f - texture * 0.5f * jitter) * 0.55f;
    return low > fold ? low : juce::jmin (high, fold);
}

void TessardVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds)
{
    using namespace orl::corv;

    const int mode = modeIndex (rawValue (state, params::mode.id));
    const float drive = rawValue (state, params::drive.id) * 0.01f;
    const float texture = rawValue (state, params::texture.id) * 0.01f;
    const float mix = rawValue (state, params::mix.id) * 0.01f;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float centreY = y + 0.52f * h;
    const float amplitude = 0.36f * h;
    const float left = x + 0.08f * w;
    const float right = x + w - 0.08f * w;

    drawFloorGlow (g, area, centreY, 0.4f);

    float input[curvePoints], output[curvePoints];
    // The floor keeps the later division finite when the output is silent.
    float peak = 0.001f;
    for (int i = 0; i < curvePoints; ++i)
    {
        const float u = (float) i / (float) (curvePoints - 1);
        const float phase = u * 6.2831855f * 2.5f;
        input[i] = (0.32f * std::sin (2.0f * phase + 0.4f) + std::sin (phase) + 0.14f * std::sin (3.0f * phase + 1.1f)) / 1.3f;

        if (mode == 2)
        {
            // The product of sines lies in -1..1 and is mapped to 0..1 for the jitter argument.
            const auto j = (float) (std::sin (3.1 * u + 0.9 * seconds) * std::sin (9.0 * u + 2.3 * seconds));
            output[i] = transferCurve (2, input[i], drive, texture, j * 0.5f + 0.5f);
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
        // Pins both ends to the centre line. At u = 1 the float sine comes out slightly negative,
        // and its square root would be NaN without the jmax.
        const float envelope = std::pow (juce::jmax (std::sin (juce::MathConstants<float>::pi * u), 0.0f), 0.5f) * amplitude;
        const float dryY = centreY - input[i] * envelope;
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

    // The gradient is already clear at the centre line, so only the upper half of the fill shows.
    g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((std::uint8_t) 31), 0.0f, centreY - amplitude,
                                             palette::accent.withAlpha ((std::uint8_t) 0), 0.0f, centreY, false));
    g.fillPath (fill);

    g.setColour (palette::textDim.withAlpha ((std::uint8_t) 89));
    g.strokePath (dry, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    strokeGlow (g, wet, palette::accentBright, 1.4f, 1.0f);
}
} // namespace tessard
