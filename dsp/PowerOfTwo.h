#pragma once

#include <cstdint>

namespace orl::dsp
{
/** The smallest power of two strictly greater than n, for 0 <= n < 2^31. */
inline std::uint32_t powerOfTwoAbove (std::uint32_t n) noexcept
{
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return n + 1u;
}
} // namespace orl::dsp
