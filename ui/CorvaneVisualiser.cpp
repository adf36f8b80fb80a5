#include "ui/CorvaneVisualiser.h"

namespace orl::corv
{
CorvaneVisualiser::CorvaneVisualiser()
{
    setInterceptsMouseClicks (false, false);
    startTimer (timerIntervalMs);
}

CorvaneVisualiser::~CorvaneVisualiser()
{
    stopTimer();
    cache = {};
}

void CorvaneVisualiser::paint (juce::Graphics& g)
{
    const auto seconds = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto bounds = getLocalBounds();
    const auto area = bounds.toFloat();

    if (isAnimated())
    {
        lastPaintWasAnimated = true;
        drawVisualisation (g, area, seconds);
        return;
    }

    lastPaintWasAnimated = false;
    const auto scale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto key = cacheKey();

    if (cache.isNull() || key != cachedKey || scale != cacheScale || bounds != cacheBounds)
    {
        cachedKey = key;
        cacheScale = scale;
        cacheBounds = bounds;
        cache = juce::Image (juce::Image::ARGB,
                             juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale)),
                             juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale)),
                             true);
        juce::Graphics cacheGraphics (cache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        drawVisualisation (cacheGraphics, area, seconds);
    }

    g.drawImage (cache, area, juce::RectanglePlacement::stretchToFit);
}

void CorvaneVisualiser::timerCallback()
{
    if (! isShowing())
        return;

    const bool animated = isAnimated();

    if (! animated && ! lastPaintWasAnimated && cacheKey() == cachedKey)
        return;

    repaint();
}
} // namespace orl::corv
