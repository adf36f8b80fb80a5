/*
 * Draws a still picture of a reverb's decay from six of the snapshot's settings. Every drawing
 * builds a fresh Picture with the settings, the pixel geometry and a newly seeded random stream,
 * then runs its steps in order. timeToX places a time on the logarithmic axis and amp gives the
 * level there, so envelope, particles and spikes agree. The steps share one random stream, so
 * adding, removing or reordering a draw changes the random numbers of what follows.
 */
#include "OrvoltVisualiser.h"

#include "ModeVoicing.h"
#include "OrvoltParameterTable.h"
#include "dsp/NormalGenerator.h"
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
    // Keeps the top 24 of the generator's 32 bits, which a float holds exactly, and scales by
    // 1/2^24. The largest result is 16777215/16777216, so 1 is not reached.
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
    Voicing voicing;
    // decay and preDelay are in seconds, the other three are fractions from 0 to 1.
    float size, decay, darkness, preDelay, diffusion;
    float floorY, x0, x1, height, shift;
    PictureRandom random;

    // The values must stand in the order the members are declared; swapping two floats would still
    // compile. decay is held at its parameter minimum or above because amp divides by it. The
    // shift grows with the pre-delay up to 40 pixels at 200 ms: 50 ms gives 10.
    static Picture of (juce::Graphics& g, const ParameterSnapshot& s, juce::Rectangle<float> area)
    {
        const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
        const float preDelay = s.predelay * 0.001f;
        return { g,
                 voicingOf (s.mode),
                 s.size,
                 juce::jmax (s.decay, params::decay.minimum),
                 s.darkness,
                 preDelay,
                 s.diffusion,
                 y + 0.88f * h,
                 x + 0.12f * w,
                 x + 0.93f * w,
                 0.84f * h,
                 40.0f * juce::jmin (preDelay / 0.2f, 1.0f),
                 {} };
    }

    bool isVoid() const { return voicing == Voicing::voidSpace; }

    // The onset, t = preDelay, lands on x0 + shift, and 12 s later lands on x1, since 1 + 20 * 12
    // = 241 matches log1p (240). One second after the onset is already about 56 % of the way.
    // Earlier times clamp to the onset.
    float timeToX (float t) const
    {
        return x0 + (x1 - x0 - shift) * std::log1p (20.0f * juce::jmax (t - preDelay, 0.0f)) / std::log1p (240.0f) + shift;
    }

    // Linear level: 0.001, or -60 dB, one decay time after the onset.
    float amp (float t) const
    {
        const float e = juce::jmax (t - preDelay, 0.0f);
        float a = std::pow (10.0f, -3.0f * e / decay);
        // Void swells instead of starting at full level: the factor is 0 at the onset and about
        // 0.63 after 0.175 s.
        if (isVoid())
            a *= 1.0f - std::exp (-e / 0.175f);
        return a;
    }

    // The exponent 0.7 lifts quiet levels so that the tail stays visible: -20 dB is drawn at about
    // 0.2 of the full height instead of 0.1.
    void drawEnvelope()
    {
        using namespace orl::corv;
        juce::Path envelope;
        envelope.startNewSubPath (timeToX (preDelay), floorY);
        for (int j = 0; j <= 160; ++j)
        {
            const float t = std::pow ((float) j / 160.0f, 2.2f) * (12.0f - preDelay) + preDelay;
            envelope.lineTo (timeToX (t), floorY - std::pow (amp (t), 0.7f) * (0.45f * height) * (0.6f + 0.4f * diffusion));
        }
        envelope.lineTo (x1, floorY);
        envelope.closeSubPath();

        const auto c1 = palette::accent.interpolatedWith (palette::accentDeep.darker (0.4f), 0.7f * darkness);
        g.setGradientFill (juce::ColourGradient (alphaOf (c1, (1.0f - 0.35f * darkness) * 0.16f), x0, floorY,
                                                 alphaOf (c1, 0.0f), x0, floorY - 0.55f * height, false));
        g.fillPath (envelope);
    }

    /** The onset glow, stretched sideways about its centre; areaTop is the strip's top edge. */
    void drawOnsetGlow (float areaTop)
    {
        using namespace orl::corv;
        const float xo = timeToX (preDelay + 0.03f);
        const float yo = floorY - 0.3f * height;
        const float l = 0.95f * (yo - areaTop);
        juce::Graphics::ScopedSaveState saved (g);
        // Stretches x alone. The saved state above undoes it on return, or the particles and
        // spikes drawn next would be stretched too.
        g.addTransform (juce::AffineTransform::scale (2.6f, 1.0f, xo, yo));
        g.setGradientFill (juce::ColourGradient (palette::accent.withAlpha ((std::uint8_t) (isVoid() ? 13 : 28)), xo, yo,
                                                 palette::accent.withAlpha ((std::uint8_t) 0), xo + l, yo, true));
        g.fillEllipse (xo - l, yo - l, 2.0f * l, 2.0f * l);
    }

    // Scatters candidates over the 12 s after the onset and keeps each with a chance that follows
    // the level, so the cloud thins as the sound decays. Diffusion 0.5 gives 1500 + 5000 = 6500
    // candidates.
    void drawParticles()
    {
        using namespace orl::corv;
        const auto c2 = palette::accent.interpolatedWith (palette::accentDeep.darker (0.3f), 0.65f * darkness);
        const int candidates = (int) std::nearbyint (diffusion * 3000.0f) + 5000;
        for (int i = 0; i < candidates; ++i)
        {
            const float t = std::pow (random.uniform(), 2.0f) * 12.0f + preDelay;
            const float a = amp (t);
            // Levels above about 0.78 give a chance over 1, so those candidates all stay. A
            // rejected one has used two random numbers, a kept one more.
            if (random.uniform() > std::pow (a, 0.55f) * 1.15f)
                continue;
            const float px = timeToX (t) + random.normal() * 1.5f;
            const float spread = std::pow (a, 0.6f) * (height * 0.62f) * (diffusion * 0.55f + 0.45f);
            const float lift = std::abs (random.normal()) * spread * 0.5f;
            const float py = floorY - lift + (random.uniform() < 0.12f ? 0.25f * lift : 0.0f);
            const float r = random.uniform() * 0.6f + 0.35f;
            const float alpha = (random.uniform() * 0.45f + 0.18f) * std::pow (a, 0.25f) * (1.0f - darkness * 0.45f);
            const auto colour = (1.0f - darkness) * 0.06f > random.uniform() ? palette::accentBright : c2;
            g.setColour (alphaOf (colour, alpha));
            g.fillEllipse (px - r, py - r, 2.0f * r, 2.0f * r);
        }
    }

    /** The early burst: its spike count, time span and level by voicing. Returns the span. */
    float drawEarlyReflections()
    {
        int count = 8;
        float span = 0.04f + 0.16f * size;
        float factor = isVoid() ? 0.28f : 1.0f;
        switch (voicing)
        {
            case Voicing::room:
                count = 44;
                span = 0.02f + 0.07f * size;
                break;
            case Voicing::hall:
                count = 32;
                break;
            case Voicing::voidSpace:
                break;
        }

        for (int j = 0; j < count; ++j)
        {
            // The power 1.5 packs the spikes towards the start, and the random factor moves each
            // by up to 15 %. The first stays 0.5 ms after the onset.
            const float t = (random.uniform() * 0.3f + 0.85f) * (std::pow ((float) j / (float) count, 1.5f) * span)
                + preDelay + 0.0005f;
            const float level = j == 0 ? (isVoid() ? 0.3f : 1.0f) : (random.uniform() * 0.6f + 0.4f) * amp (t) * factor;
            drawSpike (t, juce::jmin (level, 1.0f) * height, j == 0 ? 2.0f : 1.3f, j < 3 ? 1.0f : 0.8f);
        }
        return span;
    }

    /** The late train, from the end of the early burst; it thins out with the decay. */
    void drawLateSpikes (float earlySpan)
    {
        float t = preDelay + earlySpan;
        const float step = decay * 0.5f / 5.0f + 0.5f;
        for (int k = 0; k < 48; ++k)
        {
            // Gaps start at 12 to 42 ms times step and widen by 12 % of that with each spike.
            t += (random.uniform() * 0.03f + 0.012f) * ((float) k * 0.12f + 1.0f) * step;
            const float a = amp (t);
            if (a < 0.02f)
                break;
            drawSpike (t, (random.uniform() * 0.7f + 0.3f) * (0.55f * height * a), 0.9f, a * 0.45f + 0.55f);
        }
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

        // Sparks grow with the pixel height: a 100 pixel spike at alpha 1 gets 35.
        const int sparks = (int) std::nearbyint (0.35f * spikeHeight * alpha);
        for (int i = 0; i < sparks; ++i)
        {
            const float sy = floorY - std::pow (random.uniform(), 0.7f) * spikeHeight;
            // Drawn in its own statement: two random calls in one expression have no fixed order,
            // so the picture could differ between builds.
            const float u2 = random.uniform();
            const float sx = xs + random.normal() * (u2 * 3.0f + 2.0f);
            const float r = random.uniform() * 0.45f + 0.3f;
            const float a = (1.0f - darkness * 0.35f) * ((random.uniform() * 0.4f + 0.15f) * alpha);
            g.setColour (alphaOf (palette::accentBright, a));
            g.fillEllipse (sx - r, sy - r, 2.0f * r, 2.0f * r);
        }
    }
};

OrvoltVisualiser::OrvoltVisualiser (std::function<ParameterSnapshot()> provider)
    : snapshotProvider (std::move (provider))
{
    jassert (snapshotProvider != nullptr);
}

std::uint64_t OrvoltVisualiser::cacheKey() const
{
    // The six drawn parameters in their own units, as the host shows them.
    const auto s = snapshotProvider();
    // Width, mix, output gain and bypass are left out because the drawing ignores them. A setting
    // that starts to affect the picture must be added here, or different pictures would share a
    // key.
    auto key = keySeed;
    for (const auto value : { (float) s.mode, s.size * 100.0f, s.decay, s.darkness * 100.0f, s.predelay,
                              s.diffusion * 100.0f })
        key = mixKey (key, value);
    return key;
}

void OrvoltVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double)
{
    auto picture = Picture::of (g, snapshotProvider(), area);
    orl::corv::drawFloorGlow (g, area, picture.floorY, 0.9f);
    // The random stream runs through these in this order.
    picture.drawEnvelope();
    picture.drawOnsetGlow (area.getY());
    picture.drawParticles();
    const auto earlySpan = picture.drawEarlyReflections();
    picture.drawLateSpikes (earlySpan);
}
} // namespace orvolt
