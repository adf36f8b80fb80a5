#pragma once

#include <xsimd/xsimd.hpp>

namespace orl::dsp
{
/** Four floats in one register: the engines keep a stereo pair (or two stereo pairs) of one
    chain side by side in it. Fixed at four lanes whatever the compiler targets, so a lane
    layout chosen for a chain holds on every build. */
#if XSIMD_WITH_SSE2
using Float4 = xsimd::batch<float, xsimd::sse2>;
#elif XSIMD_WITH_NEON64
using Float4 = xsimd::batch<float, xsimd::neon64>;
#elif XSIMD_WITH_NEON
using Float4 = xsimd::batch<float, xsimd::neon>;
#else
#error "No four-lane float batch for this target"
#endif

/** {x2, x3, x0, x1}: the two halves swapped. */
inline Float4 swapHalves (const Float4& x) noexcept
{
    using Mask = xsimd::batch_constant<xsimd::batch<uint32_t, Float4::arch_type>, 2, 3, 0, 1>;
    return xsimd::swizzle (x, Mask {});
}

/** Zero in every lane whose magnitude is below `limit`: the once-per-sub-block flush that
    keeps decaying filter memories out of the denormal range. */
inline Float4 flushBelow (const Float4& x, float limit) noexcept
{
    return xsimd::select (xsimd::abs (x) < Float4 (limit), Float4 (0.0f), x);
}

/** Rows r0..r3 become columns: on return rK holds lane K of each original row. */
inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    using Double2 = xsimd::batch<double, Float4::arch_type>;
    const auto t0 = xsimd::bitwise_cast<Double2> (xsimd::zip_lo (r0, r1)); // r0[0] r1[0] r0[1] r1[1]
    const auto t1 = xsimd::bitwise_cast<Double2> (xsimd::zip_hi (r0, r1)); // r0[2] r1[2] r0[3] r1[3]
    const auto t2 = xsimd::bitwise_cast<Double2> (xsimd::zip_lo (r2, r3));
    const auto t3 = xsimd::bitwise_cast<Double2> (xsimd::zip_hi (r2, r3));
    r0 = xsimd::bitwise_cast<Float4> (xsimd::zip_lo (t0, t2));
    r1 = xsimd::bitwise_cast<Float4> (xsimd::zip_hi (t0, t2));
    r2 = xsimd::bitwise_cast<Float4> (xsimd::zip_lo (t1, t3));
    r3 = xsimd::bitwise_cast<Float4> (xsimd::zip_hi (t1, t3));
}
} // namespace orl::dsp
