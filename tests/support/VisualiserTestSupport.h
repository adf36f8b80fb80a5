#pragma once

#include "SetParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace orl::test
{
using corvane::test::setParameter;

/** Draws a visualiser's picture at scale 1 onto a transparent image of the given size. */
template <typename Visualiser>
juce::Image drawPicture (Visualiser& visualiser, int width, int height, double seconds = 0.0)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    visualiser.drawVisualisation (g, { 0.0f, 0.0f, (float) width, (float) height }, seconds);
    return image;
}

/** The largest channel difference between two colours, alpha included. */
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

/** The brightest pixel (by its premultiplied channels) within a small square around a point,
    so a thin line's exact rasterisation does not decide a test. */
inline juce::Colour brightestNear (const juce::Image& image, float x, float y, int radius = 1)
{
    juce::Colour best;
    int bestWeight = -1;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
        {
            const auto c = image.getPixelAt (juce::roundToInt (x) + dx, juce::roundToInt (y) + dy);
            const int weight = c.getAlpha() * (c.getRed() + c.getGreen() + c.getBlue() + 1);
            if (weight > bestWeight)
            {
                best = c;
                bestWeight = weight;
            }
        }
    return best;
}

inline bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The FNV-style mix the visualisers' cache keys use, written out here: each value in thousandths. */
inline std::uint64_t mixed (std::initializer_list<std::int64_t> thousandths)
{
    std::uint64_t key = 0x14650fb0739d0383ull;
    for (auto v : thousandths)
        key = (key ^ (std::uint64_t) v) * 0x100000001b3ull;
    return key;
}
} // namespace orl::test
