#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <initializer_list>

namespace orl::corv
{
/** The base of every plug-in's display strip. A plug-in says what its picture depends on
    (cacheKey), whether it moves by itself (isAnimated) and how to draw it (drawVisualisation);
    the base repaints on a 33 ms timer, draws a still picture once into an image at the display's
    pixel density and then only copies it until its key, the size or the scale changes. */
class CorvaneVisualiser : public juce::Component,
                          public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;

    CorvaneVisualiser();
    ~CorvaneVisualiser() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    /** Changes whenever anything the still picture depends on changes. */
    virtual std::uint64_t cacheKey() const = 0;

    /** True while the picture changes with time by itself; it is then drawn on every frame. */
    virtual bool isAnimated() const { return false; }

    /** Draws the picture into bounds, (0, 0, width, height) in logical pixels; seconds is the
        high-resolution clock at the start of the paint. */
    virtual void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double seconds) = 0;

protected:
    /** Where a cache key starts; mixKey folds the picture's inputs into it. */
    static constexpr std::uint64_t keySeed = 0x14650fb0739d0383ull;

    /** Folds value into key at a thousandth's resolution (nearest, ties to even), so that
        settings equal to the display's precision give equal keys. */
    static std::uint64_t mixKey (std::uint64_t key, float value) noexcept;

    /** Folds the raw value of each of the parameters into key, in order. */
    static std::uint64_t mixKey (std::uint64_t key, const juce::AudioProcessorValueTreeState* state,
                                 std::initializer_list<const char*> ids);

    /** A parameter's raw value; 0 when there is no state or no parameter by that id. */
    static float rawValue (const juce::AudioProcessorValueTreeState* state, const char* id);
    static float rawValue (const juce::AudioProcessorValueTreeState& state, const char* id) { return rawValue (&state, id); }

private:
    juce::Image cache;
    std::uint64_t cachedKey = 0;
    float cacheScale = 1.0f;
    juce::Rectangle<int> cacheBounds;
    // Whether the last paint drew an animated frame: when the animation stops, the still
    // picture must replace that frame even if its key equals the cached one.
    bool lastPaintWasAnimated = false;
    // Whether the cache was redrawn by a paint clipped to part of the strip (a sibling such as
    // the preset bar overlapping it repainted): the rest of the strip on screen still shows the
    // old picture, and the timer must repaint it all even though the key now matches.
    bool partlyPainted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneVisualiser)
};
} // namespace orl::corv
