#pragma once

#include "dsp/DelayLine.h"
#include "dsp/Float4.h"

#include <cstdint>

namespace orl::dsp
{
namespace detail
{
/** DelayLine::readLagrange in every lane; neighbours (lane) gives the four samples from tap (i + 2)
    to tap (i - 1) of that lane, i its whole delay, as a Float4 in that order. */
template <typename Neighbours>
[[gnu::always_inline]] inline Float4 lagrangeLanes (const Float4& delay, Neighbours&& neighbours) noexcept
{
    const auto whole = xsimd::to_int (delay);
    const auto f = delay - xsimd::to_float (whole);

    alignas (16) std::int32_t index[4];
    whole.store_aligned (index);

    Float4 rows[4];
    for (int lane = 0; lane < 4; ++lane)
        rows[lane] = neighbours (lane, index[lane]);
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

/** A lane's four neighbours from `base` on sit side by side in its ring: one load, unless they
    straddle the end of the ring. */
[[gnu::always_inline]] inline Float4 loadNeighbours (const float* data, int base, int mask) noexcept
{
    if (base <= mask - 3)
        return Float4::load_unaligned (data + base);
    return Float4 { data[base], data[(base + 1) & mask], data[(base + 2) & mask], data[(base + 3) & mask] };
}
} // namespace detail

/** readLagrange (below) as it will read once every line has taken `pushesAhead` more samples:
    a caller that reads a run of steps before it pushes them gets the same values as reading and
    pushing in turn, as long as each step t reaches only samples pushed before the run (delay at
    least t + 2) and none that the run's pushes overwrite (delay + 2 + the run's length below the
    line's length). */
inline Float4 readLagrangeAhead (const DelayLine* const (&lines)[4], const Float4& delay, int pushesAhead) noexcept
{
    return detail::lagrangeLanes (delay, [&lines, pushesAhead] (int lane, int whole)
                                  {
        const auto& line = *lines[lane];
        return detail::loadNeighbours (line.buffer.data(), (line.writeIndex + pushesAhead - 1 - whole) & line.mask,
                                       line.mask); });
}

/** Third-order Lagrange reads of four delay lines at once, lane k from lines[k] (the same line
    may serve several lanes): DelayLine::readLagrange in every lane; every delay >= 2. */
inline Float4 readLagrange (const DelayLine* const (&lines)[4], const Float4& delay) noexcept
{
    return readLagrangeAhead (lines, delay, 0);
}

/** The same reads from four rings of one size that advance together: lane k reads data[k], all
    with the one write index and mask. */
inline Float4 readLagrange (const float* const (&data)[4], int writeIndex, int mask, const Float4& delay) noexcept
{
    return detail::lagrangeLanes (delay, [&] (int lane, int whole)
                                  { return detail::loadNeighbours (data[lane], (writeIndex - 1 - whole) & mask, mask); });
}
} // namespace orl::dsp
