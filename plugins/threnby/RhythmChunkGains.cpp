#include "RhythmChunkGains.h"

#include "RhythmShapeBatches.h"

#include <algorithm>
#include <cmath>

namespace threnby
{
namespace
{
/** frac, without the library's floor for the phases the engine reads, which are never negative:
    there truncation is the floor, and the difference is exact either way. */
float cycleFraction (double x) noexcept
{
    if (x >= 0.0 && x < 4.0e15)
        return (float) (x - (double) (long long) x);
    return frac (x);
}

// Rows of a chunk with room for a last group of four, kept aligned.
constexpr int padded = maxChunkSize + 4;
using Rows = float[2][padded];

/** Where each reading falls within its curve, left and right: Stutter's gates pair up over the
    two-cycle period, the other modes repeat every cycle. */
void curvePositions (int mode, const double* phases, int n, float phaseDeg, Rows& position) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto phaseR = wrapPhase ((double) phaseDeg / 360.0 + phases[i]);
        if (mode == stutter)
        {
            position[0][i] = (float) (wrapPhase (phases[i]) * 0.5);
            position[1][i] = (float) (wrapPhase (phaseR) * 0.5);
        }
        else
        {
            position[0][i] = cycleFraction (phases[i]);
            position[1][i] = cycleFraction (phaseR);
        }
    }
}

/** The mode's curve, 0..1, at those positions, four at a time. */
void curveValues (int mode, const Rows& position, int n, float shape, float swing, float phaseDeg, float minEdge,
                  Rows& value) noexcept
{
    using orl::dsp::Float4;
    // At a phase offset of 0 the right channel reads exactly what the left one does.
    const auto channelsAlike = phaseDeg == 0.0f;
    for (int c = 0; c < (channelsAlike ? 1 : 2); ++c)
        for (int i = 0; i < n; i += 4)
        {
            const auto t = Float4::load_aligned (position[c] + i);
            Float4 v;
            switch (mode)
            {
                case heart: v = batches::heartbeat (t, shape, swing); break;
                case stutter:
                {
                    // Swing works on pairs of gates: the first of each pair takes the larger share.
                    const auto u = Float4 (2.0f) * batches::swingWarp (t, swing);
                    v = batches::stutterGate (u - xsimd::floor (u), shape, minEdge);
                    break;
                }
                default: v = batches::blendShape (batches::swingWarp (t, swing), shape); break;
            }
            v.store_aligned (value[c] + i);
        }

    if (channelsAlike)
        std::copy (value[0], value[0] + padded, value[1]);
}

/** Tide: an equal-power pan scaled so that the centre gives unity on both sides. */
void panGains (const Rows& value, int n, float depthValue, float* gainL, float* gainR, float* pan) noexcept
{
    using orl::dsp::Float4;
    const Float4 quarterPi (0.7853982f), one (1.0f), two (2.0f), depth (depthValue);
    const auto c = Float4 (std::cos (0.7853982f));
    alignas (16) float l[padded], g[padded], m[padded];
    for (int i = 0; i < n; i += 4)
    {
        const auto mL = (two * Float4::load_aligned (value[0] + i) - one) * depth;
        (xsimd::cos ((mL + one) * quarterPi) / c).store_aligned (l + i);
        (xsimd::sin (((two * Float4::load_aligned (value[1] + i) - one) * depth + one) * quarterPi) / c)
            .store_aligned (g + i);
        mL.store_aligned (m + i);
    }
    std::copy (l, l + n, gainL);
    std::copy (g, g + n, gainR);
    std::copy (m, m + n, pan);
}

/** Breath, Heart and Stutter: the gain dips from 1 by depth; Heart never closes fully. */
void dipGains (int mode, const Rows& value, int n, float depth, float* gainL, float* gainR) noexcept
{
    const auto d = mode == heart ? depth * 0.937f : depth;
    for (int i = 0; i < n; ++i)
    {
        gainL[i] = 1.0f - (1.0f - value[0][i]) * d;
        gainR[i] = 1.0f - (1.0f - value[1][i]) * d;
    }
}

} // namespace

void chunkModeGains (int mode, const double* phases, int n, const CurveSettings& settings, float minEdge,
                     float* gainL, float* gainR, float* pan) noexcept
{
    // The positions within the cycle are worked out in double, the curves four at a time.
    alignas (16) float position[2][padded] {};
    curvePositions (mode, phases, n, settings.phaseDeg, position);
    alignas (16) float value[2][padded];
    curveValues (mode, position, n, settings.shape, settings.swing, settings.phaseDeg, minEdge, value);
    if (mode == tide)
        panGains (value, n, settings.depth, gainL, gainR, pan);
    else
        dipGains (mode, value, n, settings.depth, gainL, gainR);
}
} // namespace threnby
