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

/** Full wet from mix 0.5 up; both gains are 1 at 0.5, so the middle adds rather than trades.
    T is float, or a batch of floats for several frames at once (the same arithmetic per lane). */
template <typename T>
inline T wetGain (T mix) noexcept
{
    using std::min;
    return min (T (2.0f) * mix, T (1.0f));
}

template <typename T>
inline T dryGain (T mix) noexcept
{
    using std::min;
    return min (T (2.0f) * (T (1.0f) - mix), T (1.0f));
}
} // namespace orl::dsp
