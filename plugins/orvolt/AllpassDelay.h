#pragma once

#include "core/dsp/DelayLine.h"

#include <algorithm>

namespace orvolt
{
/** A Schroeder all-pass section, (z^-D - g) / (1 - g z^-D), on a power-of-two line. */
struct AllpassDelay
{
    orl::dsp::DelayLine line;
    int delay = 1;

    /** Keeps the delay within 1 and what the line can hold. */
    void setDelay (int n) noexcept { delay = n < 1 ? 1 : std::min (n, line.maxDelay); }

    float process (float x, float g) noexcept
    {
        const auto v = line.readInteger (delay);
        const auto w = x + g * v;
        line.push (w);
        return v - g * w;
    }
};
} // namespace orvolt
