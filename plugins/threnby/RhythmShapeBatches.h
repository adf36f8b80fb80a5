/*
 * Evaluates the modulator curves on four positions per call, turning each scalar branch on
 * position into a per-lane select between results that are all computed. Shape, swing and minEdge
 * stay plain floats, so the four lanes share one setting. Warping and blending are separate steps
 * that the caller chains, while heartbeat calls beatEnvelope twice itself. The constants repeat
 * those in RhythmShapes.cpp, so a change to one set must be made in both or the curves drift
 * apart.
 */
#pragma once

#include "dsp/Float4.h"
#include "dsp/MathConstants.h"

#include <algorithm>

namespace threnby
{
/** The modulator curves of RhythmShapes.h for four positions at once, with xsimd's cos, sin
    and exp (a few float steps from the C library's). Positions t are already within the cycle. */
namespace batches
{
using orl::dsp::Float4;

inline Float4 smoothstep (const Float4& x) noexcept
{
    const auto y = xsimd::min (xsimd::max (x, Float4 (0.0f)), Float4 (1.0f));
    return y * y * (Float4 (3.0f) - Float4 (2.0f) * y);
}

inline Float4 swingWarp (const Float4& t, float swing) noexcept
{
    const auto b = std::clamp (swing, 0.0f, 0.75f) * 0.4f + 0.5f;
    return xsimd::select (t < Float4 (b), t * Float4 (0.5f) / Float4 (b),
                          Float4 (0.5f) + (t - Float4 (b)) * Float4 (0.5f) / Float4 (1.0f - b));
}

inline Float4 blendShape (const Float4& t, float shape) noexcept
{
    const auto c1 = Float4 (0.5f) - Float4 (0.5f) * xsimd::cos (Float4 (orl::dsp::twoPiFloat) * t);
    // An ordinary branch is enough here because shape is the same for all lanes, and it saves the
    // cosine or the triangle that is not needed.
    if (shape < 0.5f)
    {
        const auto c2 = Float4 (0.5f) - Float4 (0.5f) * xsimd::cos (Float4 (3.1415927f) * c1);
        return c2 + (c1 - c2) * Float4 (2.0f * shape);
    }
    const auto tri = Float4 (1.0f) - xsimd::abs (Float4 (2.0f) * t - Float4 (1.0f));
    return c1 + (tri - c1) * Float4 (2.0f * shape - 1.0f);
}

inline Float4 beatEnvelope (const Float4& t, float shape) noexcept
{
    const auto attack = (1.0f - shape) * 0.06f + 0.012f;
    const auto rising = smoothstep (t / Float4 (attack));
    // Lanes still in the attack compute this too, with an exponent above zero, but it stays small
    // (at most 0.072 / 0.2 = 0.36 at shape 0) and the select drops it.
    const auto falling = smoothstep ((Float4 (1.0f) - t) / Float4 (0.08f))
        * xsimd::exp (-(t - Float4 (attack)) / Float4 ((1.0f - shape) * 0.16f + 0.04f));
    return xsimd::select (t < Float4 (attack), rising, falling);
}

inline Float4 heartbeat (const Float4& t, float shape, float swing) noexcept
{
    const auto offset = std::clamp (swing / 0.75f, 0.0f, 1.0f) * 0.26f + 0.22f;
    auto t2 = t - Float4 (offset);
    t2 = xsimd::select (t2 < Float4 (0.0f), t2 + Float4 (1.0f), t2);
    return xsimd::max (Float4 (0.72f) * beatEnvelope (t2, shape), beatEnvelope (t, shape));
}

/** The stutter gate at positions g within the gate's cycle. */
inline Float4 stutterGate (const Float4& g, float shape, float minEdge) noexcept
{
    const auto wanted = std::max (shape * 0.15f + 0.02f, minEdge);
    const auto duty = shape * 0.5f + 0.25f;
    const auto edge = std::min ({ wanted, duty * 0.5f, 1.0f - duty });
    const Float4 pi (3.1415927f), half (0.5f);
    const auto rise = half - half * xsimd::cos (pi * g / Float4 (edge));
    const auto fall = half + half * xsimd::cos (pi * (g - Float4 (duty)) / Float4 (edge));
    // The outermost condition wins, so the nesting order matters: a lane with g below edge also
    // passes the other two tests.
    return xsimd::select (g < Float4 (edge), rise,
                          xsimd::select (g < Float4 (duty), Float4 (1.0f),
                                         xsimd::select (g < Float4 (duty + edge), fall, Float4 (0.0f))));
}
} // namespace batches
} // namespace threnby
