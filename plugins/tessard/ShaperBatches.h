#pragma once

#include "Shapers.h"
#include "dsp/Float4.h"

namespace tessard
{
/** The shapers' stages that depend on no earlier sample, four samples at a time: the same
    arithmetic as Shapers.h with xsimd's tanh and sin (a few float steps from the C
    library's). */
namespace batches
{
using orl::dsp::Float4;

/** x^e for positive x, lane by lane with the C library's powf: the gains feed Grit's limiter,
    whose output moves by more than 1e-5 for the few float steps xsimd's pow (even one worked in
    double) differs by. */
inline Float4 positivePow (const Float4& x, float e) noexcept
{
    alignas (16) float v[4];
    x.store_aligned (v);
    for (auto& a : v)
        a = std::pow (a, e);
    return Float4::load_aligned (v);
}

inline Float4 warmShaper (const Float4& u, const ShaperTexture& s) noexcept
{
    return (xsimd::tanh (u + Float4 (s.warmBias)) - Float4 (s.warmOffset)) * Float4 (s.warmNorm);
}

inline Float4 gritClip (const Float4& u) noexcept
{
    const auto positive = u >= Float4 (0.0f);
    return u / xsimd::select (positive, u + Float4 (1.0f), Float4 (1.0f) - Float4 (0.7f) * u);
}

inline Float4 brokenFoldAndClip (const Float4& v, const Float4& amplitude, const Float4& lowClip,
                                 const Float4& highClip, const ShaperTexture& s) noexcept
{
    const auto fold = (xsimd::sin (xsimd::tanh (v) * amplitude + Float4 (s.brokenPhase)) - Float4 (s.brokenPhaseSine))
        * Float4 (1.3f);
    return xsimd::select (lowClip > fold, lowClip, xsimd::min (highClip, fold));
}

inline Float4 brokenLowSaturation (const Float4& low) noexcept { return xsimd::tanh (low) * Float4 (0.8f); }
} // namespace batches
} // namespace tessard
