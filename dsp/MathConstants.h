#pragma once

namespace orl::dsp
{
/** 2 pi, in double and rounded to float. */
inline constexpr double twoPi = 6.283185307179586476925286766559;
inline constexpr float twoPiFloat = (float) twoPi;
} // namespace orl::dsp
