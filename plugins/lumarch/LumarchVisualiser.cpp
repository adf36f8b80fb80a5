/*
 * Draws the delay as a row of decaying sine bursts: the first for the input, the others for its
 * repeats, spaced by the delay time. Each method asks the two callbacks afresh, so no settings are
 * kept between calls. cacheKey covers the settings the picture depends on and isAnimated tells
 * when it also depends on time, so a setting newly used in the drawing has to join the key.
 */
#include "LumarchVisualiser.h"

#include "DelayEngine.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"

#include <cmath>

namespace lumarch
{
namespace
{
namespace palette = orl::corv::palette;

// Bounds the work when short delays would fit many more bursts across the strip.
constexpr int maxBursts = 64;
// 61 points make 60 segments, with t reaching both 0 and 1 exactly.
constexpr int burstPoints = 61;
constexpr float windowSeconds = 3.2f;
/** Drift draws live above this wander (0.5 %). */
constexpr float liveWander = 0.005f;

/** accentDeep with its colour channels at two thirds, truncated: the far end of the repeats. */
juce::Colour darkenedDeep()
{
    // The product is an int, so 255 * 2 does not wrap before the division gives 170.
    return juce::Colour ((juce::uint8) (palette::accentDeep.getRed() * 2 / 3),
                         (juce::uint8) (palette::accentDeep.getGreen() * 2 / 3),
                         (juce::uint8) (palette::accentDeep.getBlue() * 2 / 3));
}
} // namespace

LumarchVisualiser::LumarchVisualiser (std::function<ParameterSnapshot()> settings, std::function<float()> delayTime)
    : settingsProvider (std::move (settings)), delayTimeProvider (std::move (delayTime))
{
    jassert (settingsProvider != nullptr && delayTimeProvider != nullptr);
}

LumarchVisualiser::~LumarchVisualiser()
{
    delayTimeProvider = nullptr;
    settingsProvider = nullptr;
}

std::uint64_t LumarchVisualiser::cacheKey() const
{
    // The percentages as the parameters hold them, so the key keeps their display's resolution.
    const auto s = settingsProvider();
    // Width, mix and output are left out because the drawing ignores them; tempo and division show
    // through the delay time.
    auto key = mixKey (keySeed, delayTimeProvider());
    for (const auto value : { s.feedback * 100.0f, s.tone * 100.0f, s.age * 100.0f, s.wander * 100.0f,
                              (float) s.mode, s.pingPong ? 1.0f : 0.0f })
        key = mixKey (key, value);
    return key;
}

bool LumarchVisualiser::isAnimated() const
{
    const auto s = settingsProvider();
    // Time enters the drawing only through the wobble, which is scaled by wander and is zero
    // outside Drift. At the threshold a burst would shift by at most 0.005 * 2.5 = 0.0125 px.
    return delayModeOf (s.mode) == DelayMode::drift && s.wander > liveWander;
}

void LumarchVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds)
{
    const auto s = settingsProvider();
    const auto mode = delayModeOf (s.mode);
    const float delay = juce::jmax (delayTimeProvider(), 1.0f) * 0.001f;
    const float fb = s.feedback;
    const float tone = s.tone;
    // The engine's ageing of the mode; the wander only shows in Drift.
    const float age = s.age * modeFactorsOf (mode).ageFactor;
    const float wander = mode == DelayMode::drift ? s.wander : 0.0f;
    const bool pingPong = s.pingPong;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float baseline = y + 0.56f * h;
    const float amp = 0.4f * h;
    const float left = x + 0.12f * w;
    const float right = x + w - 0.06f * w;
    const float margin = 0.12f * w;
    // In an area 768 wide this is 629.76 / 3.2 = 196.8 px per second, so repeats at 450 ms stand
    // about 89 px apart.
    const float pxPerSecond = (right - left) / windowSeconds;

    orl::corv::drawFloorGlow (g, area, baseline, 0.6f);

    const auto farColour = darkenedDeep();
    float level = 1.0f;
    for (int i = 0; i < maxBursts; ++i)
    {
        const float xi = left + (float) i * delay * pxPerSecond;
        // Repeats less than 3 px apart would merge, so only the first burst is drawn then.
        if (xi > right || level < 0.025f || (i > 0 && delay * pxPerSecond < 3.0f))
            break;

        const float edgeFade = juce::jlimit (0.0f, 1.0f, (right - xi) / margin);
        // Later repeats get wider and hold fewer cycles, so their waves lengthen with the square
        // of the spread. In Fade at age 0.35, repeat 3 has a spread of 1.945: about 51 px and 1.85
        // cycles instead of 26 px and 3.6.
        const float spread = 1.0f + (float) i * age * 0.9f;
        const float alpha = i > 0 ? edgeFade * (tone * 0.45f + 0.55f) : edgeFade;
        const float sign = pingPong && (i % 2) == 1 ? -1.0f : 1.0f;
        // Rate and phase both depend on i, so the bursts do not sway in step.
        const float wobble = (float) std::sin (((double) i * 0.13 + 0.8) * seconds + (double) i * 1.7) * wander;

        const float burstWidth = 26.0f * spread;
        const float start = xi - burstWidth * 0.25f;
        const float shift = wobble * 2.5f;
        const float cycles = (1.0f + wobble * 0.08f) * 3.6f / spread;
        const float height = sign * amp * level;

        juce::Path burst;
        for (int j = 0; j < burstPoints; ++j)
        {
            const float t = (float) j / (float) (burstPoints - 1);
            const float px = start + t * burstWidth + shift;
            // The first factor makes the burst rise from zero, the second lets it decay to about 2
            // % at t = 1. Screen y grows downwards, so subtracting draws a positive height
            // upwards.
            const float py = baseline
                - (1.0f - std::exp (-40.0f * t)) * std::exp (-4.0f * t) * height
                    * std::sin (juce::MathConstants<float>::twoPi * cycles * t);
            if (j == 0)
                burst.startNewSubPath (px, py);
            else
                burst.lineTo (px, py);
        }

        const auto base = i == 0 ? palette::accentBright
                                 : palette::accent.interpolatedWith (farColour, (1.0f - tone) * 0.6f);
        const auto colour = base.withAlpha (alpha);
        orl::corv::strokeGlow (g, burst, colour, i == 0 ? 1.5f : 1.2f + age * 0.3f, 0.8f + age * 0.6f);

        const float stemHeight = level * amp * 0.9f;
        g.setColour (colour.withMultipliedAlpha (0.35f));
        // A rectangle needs a positive height, so a flipped burst's stem starts at the baseline
        // and runs down.
        g.fillRect (xi + shift - 0.5f, sign > 0.0f ? baseline - stemHeight : baseline, 1.0f, stemHeight);

        // The first repeat is 0.9 whatever the feedback, and later ones are scaled by it. At 0.4
        // the levels run 1, 0.9, 0.36, 0.144, 0.058; the next, 0.023, is below 0.025 and ends the
        // loop.
        level = i == 0 ? 0.9f : level * fb;
    }
}
} // namespace lumarch
