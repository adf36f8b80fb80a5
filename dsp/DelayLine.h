#pragma once

#include "dsp/PowerOfTwo.h"

#include <algorithm>
#include <vector>

namespace orl::dsp
{
/** A ring buffer of samples whose length is a power of two, so every index wraps with a mask.

    Taps are counted from the sample about to be pushed: tap (k) is the sample pushed k steps
    before it. Callers read first and push afterwards, so a read at delay d in a step returns
    the input of d samples before the one pushed in that same step. */
struct DelayLine
{
    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;   // the most recently written sample
    int maxDelay = 0;     // the longest integer delay a fixed-delay user may set

    /** Sizes the buffer to the smallest power of two strictly above minLength + 3 and zeroes it.
        Lengths below 1 are taken as 1; allocates, so call it from prepare only. */
    void resize (int minLength)
    {
        const auto size = (int) powerOfTwoAbove ((std::uint32_t) (std::clamp (minLength, 1, 1 << 28) + 3));
        buffer.assign ((size_t) size, 0.0f);
        mask = size - 1;
        writeIndex = 0;
        maxDelay = size - 3;
    }

    void clear() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
    }

    void push (float x) noexcept
    {
        writeIndex = (writeIndex + 1) & mask;
        buffer[(size_t) writeIndex] = x;
    }

    /** The sample pushed k steps before the next push (k >= 1). */
    float tap (int k) const noexcept { return buffer[(size_t) ((writeIndex + 1 - k) & mask)]; }

    /** 1 <= delay <= maxDelay. */
    float readInteger (int delay) const noexcept { return tap (delay); }

    /** delay >= 1; a user that allows shorter delays interpolates towards the sample it is about
        to push itself. */
    float readLinear (float delay) const noexcept
    {
        const auto i = (int) delay;
        const auto f = delay - (float) i;
        const auto a = tap (i);
        return a + (tap (i + 1) - a) * f;
    }

    /** Third-order Lagrange interpolation over tap (i - 1) .. tap (i + 2); delay >= 2. */
    float readLagrange (float delay) const noexcept
    {
        constexpr float sixth = 0.16666667f;
        const auto i = (int) delay;
        const auto f = delay - (float) i;
        const auto fp1 = f + 1.0f;
        const auto fm1 = f - 1.0f;
        const auto fm2 = f - 2.0f;
        return tap (i - 1) * (-f * fm1 * fm2 * sixth)
            + tap (i) * (fp1 * fm1 * fm2 * 0.5f)
            + tap (i + 1) * (-f * fp1 * fm2 * 0.5f)
            + tap (i + 2) * (f * fp1 * fm1 * sixth);
    }
};
} // namespace orl::dsp
