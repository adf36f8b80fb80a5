#pragma once

#include "core/dsp/OnePole.h"
#include "core/dsp/StereoLaws.h"

#include <cmath>

namespace orl::dsp
{
/** Coefficient of the one-pole that splits the side signal at 150 Hz (never above 0.45 fs). */
inline float sideSplitCoefficient (double sampleRate) noexcept
{
    return limitedOnePoleCoefficient (150.0, sampleRate);
}

/** The shared output stage of one sample frame: width on the wet pair (only the side above the
    split is widened past 1, with a level compensation), the dry/wet law, output gain and the
    bypass crossfade by `active`.

    `sideState` is the engine's side low-pass state. With `oneChannel` the average of both
    sides goes to `outLeft` and `outRight` is left alone. */
inline void mixOutput (float wetL, float wetR, float dryL, float dryR,
                       float width, float mix, float gain, float active,
                       float& sideState, float sideCoefficient, bool oneChannel,
                       float& outLeft, float& outRight) noexcept
{
    const auto mid = (wetR + wetL) * 0.5f;
    const auto side = (wetL - wetR) * 0.5f;
    sideState = sideState + (side - sideState) * sideCoefficient;

    const auto we = effectiveWidth (width);
    const auto side2 = (side - sideState) * we + std::min (1.0f, we) * sideState;
    const auto norm = we > 1.0f ? 1.0f / std::sqrt (std::sqrt ((we * we + 1.0f) * 0.5f)) : 1.0f;

    const auto wg = wetGain (mix);
    const auto dg = dryGain (mix);
    const auto l = ((mid + side2) * norm * wg + dg * dryL) * gain;
    const auto r = ((mid - side2) * norm * wg + dg * dryR) * gain;

    if (oneChannel)
    {
        outLeft = (r + l) * 0.5f * active + (1.0f - active) * dryL;
        return;
    }

    outLeft = active * l + (1.0f - active) * dryL;
    outRight = active * r + (1.0f - active) * dryR;
}
} // namespace orl::dsp
