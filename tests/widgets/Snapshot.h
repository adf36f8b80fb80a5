#pragma once

#include "support/SnapshotFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::test
{
/** Renders a component into an image at a display scale, as a window on that display would. */
inline juce::Image render (juce::Component& component, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** The largest alpha in a rectangle of the image. */
inline int maxAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
    return best;
}
/** The sum of the alphas in a rectangle of the image (all of it by default). */
inline double alphaSum (const juce::Image& image, juce::Rectangle<int> area = { 0, 0, 1 << 20, 1 << 20 })
{
    double sum = 0.0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getAlpha();
    return sum;
}
} // namespace corvane::test
