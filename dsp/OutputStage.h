#pragma once

#include "dsp/Float4.h"
#include "dsp/OnePole.h"
#include "dsp/StereoLaws.h"

#include <algorithm>
#include <cmath>

namespace orl::dsp
{
/** Coefficient of the one-pole that splits the side signal at 150 Hz (never above 0.45 fs). */
inline float sideSplitCoefficient (double sampleRate) noexcept
{
    return limitedOnePoleCoefficient (150.0, sampleRate);
}

/** The width law's gains for one width value: worked out once while the width holds still. */
struct WidthGains
{
    float width = 1.0f;  // effective width
    float narrow = 1.0f; // min (1, width): the low side below the split
    float norm = 1.0f;   // level compensation when widening

    static WidthGains of (float width) noexcept
    {
        WidthGains g;
        g.width = effectiveWidth (width);
        g.narrow = std::min (1.0f, g.width);
        g.norm = g.width > 1.0f ? 1.0f / std::sqrt (std::sqrt ((g.width * g.width + 1.0f) * 0.5f)) : 1.0f;
        return g;
    }
};

/** The shared output stage of one sample frame: width on the wet pair (only the side above the
    split is widened past 1, with a level compensation), the dry/wet law, output gain and the
    bypass crossfade by `active`.

    `sideState` is the engine's side low-pass state. With `oneChannel` the average of both
    sides goes to `outLeft` and `outRight` is left alone. */
/** mixOutput from the wet pair's mid and side and the side low-pass output on: for one frame
    (T float) or, since nothing here feeds back, for four frames at once (T Float4). */
template <typename T>
inline void mixAfterSideSplit (T mid, T side, T sideLow, T width, T narrow, T norm, T mix, T gain, T active,
                               T dryL, T dryR, bool oneChannel, T& outLeft, T& outRight) noexcept
{
    const auto side2 = (side - sideLow) * width + narrow * sideLow;

    const auto wg = wetGain (mix);
    const auto dg = dryGain (mix);
    const auto l = ((mid + side2) * norm * wg + dg * dryL) * gain;
    const auto r = ((mid - side2) * norm * wg + dg * dryR) * gain;

    const T one (1.0f);
    if (oneChannel)
    {
        outLeft = (r + l) * T (0.5f) * active + (one - active) * dryL;
        return;
    }

    outLeft = active * l + (one - active) * dryL;
    outRight = active * r + (one - active) * dryR;
}

/** The wet pair's mid and side, and one step of the side low-pass: the part of mixOutput that
    runs frame after frame. */
inline void splitSide (float wetL, float wetR, float& sideState, float sideCoefficient, float& mid,
                       float& side) noexcept
{
    mid = (wetR + wetL) * 0.5f;
    side = (wetL - wetR) * 0.5f;
    sideState = sideState + (side - sideState) * sideCoefficient;
}

inline void mixOutput (float wetL, float wetR, float dryL, float dryR,
                       const WidthGains& widthGains, float mix, float gain, float active,
                       float& sideState, float sideCoefficient, bool oneChannel,
                       float& outLeft, float& outRight) noexcept
{
    float mid, side;
    splitSide (wetL, wetR, sideState, sideCoefficient, mid, side);
    mixAfterSideSplit (mid, side, sideState, widthGains.width, widthGains.narrow, widthGains.norm, mix, gain,
                       active, dryL, dryR, oneChannel, outLeft, outRight);
}

inline void mixOutput (float wetL, float wetR, float dryL, float dryR,
                       float width, float mix, float gain, float active,
                       float& sideState, float sideCoefficient, bool oneChannel,
                       float& outLeft, float& outRight) noexcept
{
    mixOutput (wetL, wetR, dryL, dryR, WidthGains::of (width), mix, gain, active, sideState, sideCoefficient,
               oneChannel, outLeft, outRight);
}
} // namespace orl::dsp
