#pragma once

#include "core/dsp/DelayLine.h"
#include "core/dsp/Float4.h"

#include <cstdint>

namespace orl::dsp
{
/** readLagrange (below) as it will read once every line has taken `pushesAhead` more samples:
    a caller that reads a run of steps before it pushes them gets the same values as reading and
    pushing in turn, as long as each step t reaches only samples pushed before the run (delay at
    least t + 2) and none that the run's pushes overwrite (delay + 2 + the run's length below the
    line's length). */
inline Float4 readLagrangeAhead (const DelayLine* const (&lines)[4], const Float4& delay, int pushesAhead) noexcept
{
    const auto whole = xsimd::to_int (delay);
    const auto f = delay - xsimd::to_float (whole);

    alignas (16) std::int32_t index[4];
    whole.store_aligned (index);

    // A lane's four neighbours tap (i + 2) .. tap (i - 1) sit side by side in its line: one load,
    // unless they straddle the end of the ring.
    Float4 rows[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto& line = *lines[lane];
        const auto* data = line.buffer.data();
        const auto base = (line.writeIndex + pushesAhead - 1 - index[lane]) & line.mask;
        if (base <= line.mask - 3)
            rows[lane] = Float4::load_unaligned (data + base);
        else
            rows[lane] = Float4 { data[base], data[(base + 1) & line.mask], data[(base + 2) & line.mask],
                                  data[(base + 3) & line.mask] };
    }
    transpose (rows[0], rows[1], rows[2], rows[3]); // rows[m] now holds tap (i + 2 - m) of each lane

    const Float4 sixth (0.16666667f), half (0.5f), one (1.0f), two (2.0f);
    const auto fp1 = f + one;
    const auto fm1 = f - one;
    const auto fm2 = f - two;
    return rows[3] * (-f * fm1 * fm2 * sixth)
         + rows[2] * (fp1 * fm1 * fm2 * half)
         + rows[1] * (-f * fp1 * fm2 * half)
         + rows[0] * (f * fp1 * fm1 * sixth);
}

/** Third-order Lagrange reads of four delay lines at once, lane k from lines[k] (the same line
    may serve several lanes): DelayLine::readLagrange in every lane; every delay >= 2. */
inline Float4 readLagrange (const DelayLine* const (&lines)[4], const Float4& delay) noexcept
{
    return readLagrangeAhead (lines, delay, 0);
}
} // namespace orl::dsp
