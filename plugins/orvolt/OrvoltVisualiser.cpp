#include "OrvoltVisualiser.h"

#include "OrvoltParameterTable.h"
#include "core/dsp/NormalGenerator.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace orvolt
{
namespace
{
constexpr std::uint32_t pictureSeed = 5;

/** Uniform and normal numbers from one fixed-seed stream, so the picture never changes for
    equal settings. */
class PictureRandom
{
public:
    float uniform() { return (float) (engine() >> 8) * (1.0f / 16777216.0f); }

    /** Standard normal values, from the same stream. */
    float normal() { return normals.next(); }

private:
    std::mt19937 engine { pictureSeed };
    orl::dsp::NormalGenerator normals { engine };
};

juce::Colour alphaOf (juce::Colour colour, float alpha)
{
    // 0 at or below 0, 255 at or above 1, else rounded: the clamp keeps withAlpha's range check quiet.
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
} // namespace

/** The settings and geometry of one drawing, with its random stream. */
struct OrvoltVisualiser::Picture
{
    juce::Graphics& g;
    int mode;
    float size, decay, darkness, preDelay, diffusion;
    float floorY, x0, x1, height, shift;
    PictureRandom random;

    float timeToX (float t) const
    {
        return x0 + (x1 - x0 - shift) * std::log1p (20.0f * juce::jmax (t - preDelay, 0.0f)) / std::log1p (240.0f) + shift;
    }

    float amp (float t) const
    {
        const float e = juce::jmax (t - preDelay, 0.0f);
        float a = std::pow (10.0f, -3.0f * e / decay);
        if (mode == 2)
            a *= 1.0f - std::exp (-e / 0.175f);
        return a;
    }

    void drawSpike (float t, float spikeHeight, float spikeWidth, float alpha)
    {
        using namespace orl::corv;
        const float xs = timeToX (t);
        const float top = floorY - spikeHeight;

        g.setColour (alphaOf (palette::accent, 0.05f * alpha));
        g.fillRect (xs - 3.0f * spikeWidth, top + 0.25f * spikeHeight, 6.0f * spikeWidth, 0.75f * spikeHeight);

        g.setGradientFill (juce::ColourGradient (alphaOf (palette::accentBright, 0.95f * alpha), xs, floorY,
                                                 alphaOf (palette::accent, 0.0f), xs, top, false));
        g.fillRect (xs - 0.5f * spikeWidth, top, spikeWidth, spikeHeight);

        g.setGradientFill (juce::ColourGradient (alphaOf (palette::accent, 0.35f * alpha), xs, floorY,
                                                 alphaOf (palette::accent, 0.0f), xs, floorY + 0.14f * spikeHeight, false));
        g.fillRect (xs - 0.5f * spikeWidth, floorY, spikeWidth, 0.14f * spikeHeight);

        const int sparks = (int) std::nearbyint (0.35f * spikeHeight * alpha);
        for (int i = 0; i < sparks; ++i)
        {
            const float sy = floorY - std::pow (random.uniform(), 0.7f) * spikeHeight;
            const float u2 = random.uniform();
            const float sx = xs + random.normal() * (u2 * 3.0f + 2.0f);
            const float r = random.uniform() * 0.45f + 0.3f;
            const float a = (1.0f - darkness * 0.35f) * ((random.uniform() * 0.4f + 0.15f) * alpha);
            g.setColour (alphaOf (palette::accentBright, a));
            g.fillEllipse (sx - r, sy - r, 2.0f * r, 2.0f * r);
        }
    }
};

std::uint64_t OrvoltVisualiser::cacheKey() const
{
    return mixKey (keySeed, state,
                   { params::mode.id, params::size.id, params::decay.id, params::darkness.id, params::predelay.id,
                     params::diffusion.id });
}

void OrvoltVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double)
{
    using namespace orl::corv;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float preDelay = rawValue (state, params::predelay.id) * 0.001f;
    Picture pic { g,
                  (int) std::nearbyint (rawValue (state, params::mode.id)),
                  rawValue (state, params::size.id) * 0.01f,
                  juce::jmax (rawValue (state, params::decay.id), 0.3f),
                  rawValue (state, params::darkness.id) * 0.01f,
                  preDelay,
                  rawValue (state, params::diffusion.id) * 0.01f,
                  y + 0.88f * h,
                  x + 0.12f * w,
                  x + 0.93f * w,
                  0.84f * h,
                  40.0f * juce::jmin (preDelay / 0.2f, 1.0f),
                  {} };
    const bool isVoid = pic.mode == 2;

    drawFloorGlow (g, area, pic.floorY, 0.9f);

    // Envelope.
    {
        juce::Path envelope;
        envelope.startNewSubPath (pic.timeToX (preDelay), pic.floorY);
        for (int j = 0; j <= 160; ++j)
        {
            const float t = std::pow ((float) j / 160.0f, 2.2f) * (12.0f - preDelay) + preDelay;
            envelope.lineTo (pic.timeToX (t),
                             pic.floorY - std::pow (pic.amp (t), 0.7f) * (0.45f * pic.height) * (0.6f + 0.4f * pic.diffusion));
        }
        envelope.lineTo (pic.x1, pic.floorY);
        envelope.closeSubPath();

        const auto c1 = palette::accent.interpolatedWith (palette::accentDeep.darker (0.4f), 0.7f * pic.darkness);
        g.setGradientFill (juce::ColourGradient (alphaOf (c1, (1.0f - 0.35f * pic.darkness) * 0.16f), pic.x0, pic.floorY,
                                                 alphaOf (c1, 0.0f), pic.x0, pic.floorY - 0.55f * pic.height, false));
        g.fillPath (envelope);
    }

    // Onset glow, stretched sideways about its centre.
    {
        const float xo = pic.timeToX (preDelay + 0.03f);
        const float yo = pic.floorY - 0.3f * pic.height;
        const float l = 0.95f * (yo - y);
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (2.6f, 1.0f, xo, yo));
        g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((std::uint8_t) (isVoid ? 13 : 28)), xo, yo,
                                                 palette::accent.withAlpha ((std::uint8_t) 0), xo + l, yo, true));
        g.fillEllipse (xo - l, yo - l, 2.0f * l, 2.0f * l);
    }

    // Particles.
    {
        const auto c2 = palette::accent.interpolatedWith (palette::accentDeep.darker (0.3f), 0.65f * pic.darkness);
        const int candidates = (int) std::nearbyint (pic.diffusion * 3000.0f) + 5000;
        auto& random = pic.random;
        for (int i = 0; i < candidates; ++i)
        {
            const float t = std::pow (random.uniform(), 2.0f) * 12.0f + preDelay;
            const float a = pic.amp (t);
            if (random.uniform() > std::pow (a, 0.55f) * 1.15f)
                continue;
            const float px = pic.timeToX (t) + random.normal() * 1.5f;
            const float spread = std::pow (a, 0.6f) * (pic.height * 0.62f) * (pic.diffusion * 0.55f + 0.45f);
            const float lift = std::abs (random.normal()) * spread * 0.5f;
            const float py = pic.floorY - lift + (random.uniform() < 0.12f ? 0.25f * lift : 0.0f);
            const float r = random.uniform() * 0.6f + 0.35f;
            const float alpha = (random.uniform() * 0.45f + 0.18f) * std::pow (a, 0.25f) * (1.0f - pic.darkness * 0.45f);
            const auto colour = (1.0f - pic.darkness) * 0.06f > random.uniform() ? palette::accentBright : c2;
            g.setColour (alphaOf (colour, alpha));
            g.fillEllipse (px - r, py - r, 2.0f * r, 2.0f * r);
        }
    }

    // Early reflections.
    int count = 8;
    float span = 0.04f + 0.16f * pic.size;
    float factor = isVoid ? 0.28f : 1.0f;
    if (pic.mode == 0)
    {
        count = 44;
        span = 0.02f + 0.07f * pic.size;
        factor = 1.0f;
    }
    else if (pic.mode == 1)
    {
        count = 32;
        factor = 1.0f;
    }

    for (int j = 0; j < count; ++j)
    {
        const float t = (pic.random.uniform() * 0.3f + 0.85f) * (std::pow ((float) j / (float) count, 1.5f) * span)
                        + preDelay + 0.0005f;
        const float level = j == 0 ? (isVoid ? 0.3f : 1.0f)
                                   : (pic.random.uniform() * 0.6f + 0.4f) * pic.amp (t) * factor;
        pic.drawSpike (t, juce::jmin (level, 1.0f) * pic.height, j == 0 ? 2.0f : 1.3f, j < 3 ? 1.0f : 0.8f);
    }

    // The late train thins out with the decay.
    float t = preDelay + span;
    const float step = pic.decay * 0.5f / 5.0f + 0.5f;
    for (int k = 0; k < 48; ++k)
    {
        t += (pic.random.uniform() * 0.03f + 0.012f) * ((float) k * 0.12f + 1.0f) * step;
        const float a = pic.amp (t);
        if (a < 0.02f)
            break;
        pic.drawSpike (t, (pic.random.uniform() * 0.7f + 0.3f) * (0.55f * pic.height * a), 0.9f, a * 0.45f + 0.55f);
    }
}
} // namespace orvolt
