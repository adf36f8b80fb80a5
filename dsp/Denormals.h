#pragma once

#include <cmath>

namespace orl::dsp
{
/** 0 in place of a value too small to matter (below 1e-25), which a decaying recursive state
    would otherwise carry into the denormal range. */
inline float flushDenormal (float x) noexcept { return std::abs (x) < 1.0e-25f ? 0.0f : x; }
} // namespace orl::dsp
