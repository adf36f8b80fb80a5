#pragma once

#include <algorithm>

/** How the width and mix parameters map to gains, shared by every engine with a wet path. */
namespace orl::dsp
{
/** Widths up to 1 pass (never below 0); 1..2 map to 1..1.4, so widening stays gentle. */
inline float effectiveWidth (float width) noexcept
{
    if (width <= 1.0f)
        return std::max (width, 0.0f);
    return 1.0f + (std::min (width, 2.0f) - 1.0f) * 0.4f;
}

/** Full wet from mix 0.5 up; both gains are 1 at 0.5, so the middle adds rather than trades. */
inline float wetGain (float mix) noexcept { return std::min (2.0f * mix, 1.0f); }

inline float dryGain (float mix) noexcept { return std::min (2.0f * (1.0f - mix), 1.0f); }
} // namespace orl::dsp
