#pragma once

#include "dsp/DelayLine.h"
#include "dsp/Float4.h"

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

    /** process over n samples in place; with a delay of at least 4 it runs four samples a time,
        since each of them reads only samples written before the four. */
    void processBlock (float* x, int n, float g) noexcept
    {
        using orl::dsp::Float4;
        auto* data = line.buffer.data();
        const auto mask = line.mask;
        int t = 0;
        if (delay >= 4)
            for (; t + 4 <= n; t += 4)
            {
                const auto read = (line.writeIndex + 1 - delay) & mask;
                const auto write = line.writeIndex + 1;
                if (read > mask - 3 || write > mask - 3)
                    break;
                const auto v = Float4::load_unaligned (data + read);
                const auto w = Float4::load_unaligned (x + t) + Float4 (g) * v;
                w.store_unaligned (data + write);
                line.writeIndex = write + 3;
                (v - Float4 (g) * w).store_unaligned (x + t);
            }
        for (; t < n; ++t)
            x[t] = process (x[t], g);
    }
};
} // namespace orvolt
