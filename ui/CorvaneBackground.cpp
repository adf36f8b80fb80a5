/*
 * Paints a procedural backdrop into an image and copies that image on later paints. paint()
 * compares the size and clamped display scale with those of the cached picture and calls
 * renderBackground() when either differs. The render stacks its layers from back to front, so
 * their order decides what covers what. Its random patterns come from seeded generators, which
 * makes the picture repeatable: adding, removing or reordering a random draw changes everything
 * drawn after it from the same generator.
 */
#include "ui/CorvaneBackground.h"

#include "dsp/NormalGenerator.h"
#include "ui/Palette.h"

#include <cmath>
#include <random>

namespace orl::corv
{
namespace
{
/** Uniform values in [0, 1) with 24 significant bits, one generator output each. */
class Uniform
{
public:
    explicit Uniform (unsigned seed) : engine (seed) {}

    // Dropping the low 8 of 32 bits leaves a number a float holds exactly, so the largest result
    // is 16777215/16777216 and rounding can't reach 1.
    float next() { return (float) (engine() >> 8) * (1.0f / 16777216.0f); }

    /** Standard normal values, from the same stream. */
    float nextNormal() { return normals.next(); }

private:
    // Must stay declared before normals, which is initialised from it.
    std::mt19937 engine;
    orl::dsp::NormalGenerator normals { engine };
};

juce::uint8 alphaByte (float a)
{
    if (a <= 0.0f)
        return 0;
    return (juce::uint8) juce::jmin (255, juce::roundToInt (a * 255.0f));
}

float smoothstep (float t)
{
    return t * t * (3.0f - 2.0f * t);
}

/** Bilinear value noise over a grid of `rows` x `cols` cells (one more point each way). */
float valueNoise (const std::vector<float>& grid, int cells, int cellsAcross, float x, float y)
{
    const int points = cellsAcross + 1;
    // At y = 1 with 8 cells the floor gives 8, one past the last cell. The clamp makes it 7 with a
    // fraction of 1, so the lookup lands on the final grid row instead of beyond it.
    const int row = juce::jmin ((int) std::floor ((float) cells * y), cells - 1);
    const int col = juce::jmin ((int) std::floor ((float) cellsAcross * x), cellsAcross - 1);
    // The eased fraction has zero slope at both cell edges, which avoids visible creases along the
    // grid lines.
    const float fy = smoothstep ((float) cells * y - (float) row);
    const float fx = smoothstep ((float) cellsAcross * x - (float) col);
    auto at = [&] (int r, int c)
    { return grid[(size_t) (r * points + c)]; };
    const float top = at (row, col) + (at (row, col + 1) - at (row, col)) * fx;
    const float bottom = at (row + 1, col) + (at (row + 1, col + 1) - at (row + 1, col)) * fx;
    return top + (bottom - top) * fy;
}

struct LeafPoint
{
    float x, y, weight;
};

// Adds one curved stem and recurses from its end until depth reaches 0 or the stem is shorter than
// 6, where it records a leaf point instead. Angle 0 points up, because y grows downwards, and
// positive angles lean right.
void growBranch (Uniform& random, juce::Path& stems, std::vector<LeafPoint>& leaves, juce::Point<float> start,
                 float angle, float length, int depth)
{
    const float bend = (random.next() - 0.5f) * 0.35f;
    const juce::Point<float> end = start + juce::Point<float> (std::sin (angle), -std::cos (angle)) * length;
    const juce::Point<float> control = (start + end) * 0.5f
        + juce::Point<float> (std::cos (angle), std::sin (angle)) * (length * bend * 0.3f);
    stems.startNewSubPath (start);
    stems.quadraticTo (control, end);

    if (depth == 0 || length < 6.0f)
    {
        leaves.push_back ({ end.x, end.y, 1.0f + random.next() });
        return;
    }

    // next() stays below 1, so this gives 2 or 3 children. Four levels of forking yield at most 81
    // tips per starting branch.
    const int children = 2 + (int) std::floor (2.0f * random.next());
    for (int i = 0; i < children; ++i)
    {
        const float childLength = length * (0.55f + 0.25f * random.next());
        const float childAngle = angle + (random.next() - 0.5f) * 1.1f;
        growBranch (random, stems, leaves, end, childAngle, childLength, depth - 1);
    }
}
} // namespace

CorvaneBackground::CorvaneBackground (int v)
    : variant (v)
{
    // Opaque means nothing behind is painted, so the picture has to cover the full bounds; it is
    // an RGB image stretched to them.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

CorvaneBackground::~CorvaneBackground()
{
    cache = {};
}

void CorvaneBackground::paint (juce::Graphics& g)
{
    // Limits the cached image's density: at a display scale of 6 a 4x picture is stretched, and at
    // 0.5 a 1x picture is shrunk.
    const float s = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto bounds = getLocalBounds();

    if (cache.isNull() || s != cacheScale || bounds != cacheBounds)
    {
        cacheScale = s;
        cacheBounds = bounds;
        cache = renderBackground (bounds.getWidth(), bounds.getHeight(), s, variant);
        ++renderCount;
    }

    g.drawImage (cache, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);
}

juce::Image CorvaneBackground::renderBackground (int width, int height, float scale, int v)
{
    const float w = (float) width;
    const float h = (float) height;
    // At least one pixel each way, so an empty component still gets a valid image.
    juce::Image image (juce::Image::RGB, juce::jmax (1, juce::roundToInt (w * scale)),
                       juce::jmax (1, juce::roundToInt (h * scale)), true);
    juce::Graphics g (image);
    // From here on coordinates are in component units; 200 x 60 at scale 2 fills 400 x 120 pixels.
    g.addTransform (juce::AffineTransform::scale (scale));

    g.setGradientFill (juce::ColourGradient (palette::background.brighter (0.04f), 0.0f, 0.0f,
                                             palette::background.darker (0.12f), 0.0f, h, false));
    g.fillAll();

    g.drawImage (makeHazeImage (v), { 0.0f, 0.0f, w, h }, juce::RectanglePlacement::stretchToFit);

    // Both sprigs root at the bottom corners and are sized by height alone. The direction sign
    // makes them lean inwards, and the right one is smaller and much fainter.
    drawBotanical (g, { 0.0f, h }, 0.44f * h, 1.0f, (unsigned) (7 * v + 3), 1.0f);
    drawBotanical (g, { w, h }, 0.2f * h, -1.0f, (unsigned) (13 * v + 5), 0.22f);

    // Radial, from a centre slightly above the middle. For 200 x 100 the radius is about 110, so
    // the inner 55% leaves some 61 units around the centre undarkened.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, 0.5f * w, 0.42f * h,
                                   juce::Colours::black.withAlpha ((juce::uint8) 0x80), 0.0f, -0.05f * h, true);
    vignette.addColour (0.55, juce::Colours::transparentBlack);
    g.setGradientFill (vignette);
    g.fillAll();

    g.setTiledImageFill (grainTexture(), 0, 0, 0.07f);
    g.fillAll();

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x09));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);

    return image;
}

// Depends on the variant alone, so a small 64 x 42 image serves every size; the caller stretches
// it over the backdrop.
juce::Image CorvaneBackground::makeHazeImage (int v)
{
    Uniform random ((unsigned) (31 * v + 11));
    // One more point than cells each way: 8 x 13 cells need 9 x 14 points, and 16 x 26 need 17 x
    // 27. These must match the cell counts passed to valueNoise().
    std::vector<float> gridA (9 * 14), gridB (17 * 27);
    for (auto& value : gridA)
        value = random.next();
    for (auto& value : gridB)
        value = random.next();

    const auto tint = palette::accent.interpolatedWith (palette::accentDeep, 0.4f);
    juce::Image image (juce::Image::ARGB, 64, 42, true);
    for (int i = 0; i < 42; ++i)
    {
        const float y = (float) i / 41.0f;
        for (int j = 0; j < 64; ++j)
        {
            const float x = (float) j / 63.0f;
            const float nA = valueNoise (gridA, 8, 13, x, y);
            const float nB = valueNoise (gridB, 16, 26, x, y);
            const float noise = (0.35f * nB + 0.65f * nA) * 0.65f + 0.35f;
            // Three soft spots, at the bottom right, bottom left and just right of the top centre.
            const float glow = 0.45f * std::exp (-(6.0f * (1.0f - x) * (1.0f - x) + 5.0f * (1.0f - y) * (1.0f - y)))
                + 0.6f * std::exp (-(7.0f * x * x + 4.0f * (1.0f - y) * (1.0f - y)))
                + 0.3f * std::exp (-(4.0f * (x - 0.55f) * (x - 0.55f) + 12.0f * y * y));
            // At the bottom left the glow is about 0.6, so with noise near 1 the alpha is 0.051,
            // or 13 of 255.
            const float a = juce::jlimit (0.0f, 1.0f, glow * noise) * 0.085f;
            image.setPixelAt (j, i, tint.withAlpha (alphaByte (a)));
        }
    }
    return image;
}

const juce::Image& CorvaneBackground::grainTexture()
{
    // Built on the first call and shared by every backdrop; the fixed seed gives all variants the
    // same grain.
    static const juce::Image tile = []
    {
        Uniform random (77);
        juce::Image image (juce::Image::ARGB, 256, 256, true);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                // The sign picks white or black and the size sets the opacity: -0.2 becomes black
                // at alpha 51.
                const float n = juce::jlimit (-1.0f, 1.0f, random.nextNormal() * 0.45f);
                const auto base = n > 0.0f ? juce::Colours::white : juce::Colours::black;
                image.setPixelAt (x, y, base.withAlpha (alphaByte (std::abs (n))));
            }
        return image;
    }();
    return tile;
}

void CorvaneBackground::drawBotanical (juce::Graphics& g, juce::Point<float> origin, float size, float direction,
                                       unsigned seed, float alpha)
{
    Uniform random (seed);
    juce::Path stems;
    std::vector<LeafPoint> leaves;

    for (int k = 0; k < 4; ++k)
    {
        // Drawn into named values because the evaluation order of function arguments is
        // unspecified, and the order decides which number goes where.
        const float u1 = random.next();
        const float u2 = random.next();
        const float u3 = random.next();
        // Starts 4 units below the origin, which hides the stem's root under the bottom edge.
        growBranch (random, stems, leaves, { origin.x + direction * size * 0.12f * u1, origin.y + 4.0f },
                    direction * (0.05f + 0.35f * u2), size * (0.24f + 0.1f * u3), 4);
    }

    g.setColour (palette::accentDeep.darker (0.5f).withAlpha (alphaByte (0.5f * alpha)));
    g.strokePath (stems, juce::PathStrokeType (0.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // At alpha 1 this is 9 of 255, at 0.22 just 2, so the halos show mainly where they overlap.
    const auto glowColour = palette::accent.withAlpha (alphaByte (0.035f * alpha));
    for (const auto& p : leaves)
    {
        // Gives 3 to 7 dots per tip, scattered up to 3.5 units sideways and 2.5 vertically.
        const int count = 3 + (int) std::floor (5.0f * random.next());
        for (int b = 0; b < count; ++b)
        {
            const float uy = random.next();
            const float ux = random.next();
            const float us = random.next();
            const juce::Point<float> c (p.x + (ux - 0.5f) * 7.0f, p.y + (uy - 0.5f) * 5.0f);
            const float r = p.weight * (0.55f + 0.85f * us);

            g.setColour (glowColour);
            // The halo has three times the core's radius and goes first, so the brighter core lies
            // on top.
            g.fillEllipse (juce::Rectangle<float> (6.0f * r, 6.0f * r).withCentre (c));

            const float um = random.next();
            const float ua = random.next();
            g.setColour (palette::accent.interpolatedWith (palette::accentBright, um)
                             .withAlpha (alphaByte ((0.22f + 0.3f * ua) * alpha)));
            g.fillEllipse (juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c));
        }
    }
}
} // namespace orl::corv
