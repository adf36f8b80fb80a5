/*
 * Shows a strip that subclasses draw, choosing on each paint between drawing it live and copying a
 * cached image. The timer decides whether a paint is worth asking for, and the paint decides
 * whether the cached image still holds; both go by the same key. The paint leaves two flags for
 * the timer, which tell it that the screen may be out of date although the key matches. The static
 * helpers turn parameter values into that key.
 */
#include "ui/CorvaneVisualiser.h"

#include <cmath>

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
    const bool wholeStrip = g.getClipBounds().contains (bounds);
    // A clipped paint that merely copies a valid cache leaves the flag as it was, so the full
    // repaint stays due.
    if (wholeStrip)
        partlyPainted = false;

    const auto scale = juce::jlimit (1.0f, 4.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto key = cacheKey();

    if (cache.isNull() || key != cachedKey || scale != cacheScale || bounds != cacheBounds)
    {
        cachedKey = key;
        cacheScale = scale;
        cacheBounds = bounds;
        // At least one pixel each way keeps the image valid at zero size; 768 x 116 at scale 1.5
        // gives 1152 x 174.
        cache = juce::Image (juce::Image::ARGB,
                             juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * scale)),
                             juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * scale)),
                             true);
        juce::Graphics cacheGraphics (cache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        drawVisualisation (cacheGraphics, area, seconds);
        partlyPainted = ! wholeStrip;
    }

    g.drawImage (cache, area, juce::RectanglePlacement::stretchToFit);
}

void CorvaneVisualiser::timerCallback()
{
    if (! isShowing())
        return;

    const bool animated = isAnimated();

    if (! animated && ! lastPaintWasAnimated && ! partlyPainted && cacheKey() == cachedKey)
        return;

    repaint();
}

std::uint64_t CorvaneVisualiser::mixKey (std::uint64_t key, float value) noexcept
{
    constexpr std::uint64_t keyPrime = 0x100000001b3ull;
    // 0.5 and 0.5004 both become 500, so a change that small keeps the cached picture.
    key ^= (std::uint64_t) std::llrint ((double) value * 1000.0);
    return key * keyPrime;
}

std::uint64_t CorvaneVisualiser::mixKey (std::uint64_t key, const juce::AudioProcessorValueTreeState* state,
                                         std::initializer_list<const char*> ids)
{
    for (auto* id : ids)
        key = mixKey (key, rawValue (state, id));
    return key;
}

float CorvaneVisualiser::rawValue (const juce::AudioProcessorValueTreeState* state, const char* id)
{
    auto* value = state != nullptr ? state->getRawParameterValue (id) : nullptr;
    return value != nullptr ? value->load() : 0.0f;
}
} // namespace orl::corv
