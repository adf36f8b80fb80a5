/*
 * Turns a phase in cycles into per-channel gains, keeping no state between calls. modeGains reads
 * lfoShape once per channel, the right one at an offset phase, and maps the raw values to a pan
 * pair or to depth-scaled gains. The period is two cycles because the stutter swing spans a pair
 * of gates, so makeupGain averages the power of modeGains over both.
 */
#include "RhythmShapes.h"

#include "dsp/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace threnby
{
namespace
{
constexpr float quarterPi = 0.7853982f;
constexpr float pi = 3.1415927f;
} // namespace

float smoothstep (float x) noexcept
{
    const auto y = std::clamp (x, 0.0f, 1.0f);
    return y * y * (3.0f - 2.0f * y);
}

float frac (double x) noexcept
{
    return (float) (x - std::floor (x));
}

double wrapPhase (double x) noexcept
{
    // The usual case, a phase just read ahead of [0, 2), without fmod; x - 2 is exact there, so
    // the result is the same as fmod's.
    if (x >= 0.0 && x < 4.0)
        return x < 2.0 ? x : x - 2.0;
    auto w = std::fmod (x, 2.0);
    // fmod keeps the sign of its argument, so -0.5 stays -0.5 here and becomes 1.5.
    if (w < 0.0)
        w += 2.0;
    return w;
}

float swingWarp (float t, float swing) noexcept
{
    // The clamp holds b within 0.5..0.8, so neither division below can reach zero. With swing 0.5,
    // b is 0.7: t = 0.35 maps to 0.25 and t = 0.85 to 0.75.
    const auto b = std::clamp (swing, 0.0f, 0.75f) * 0.4f + 0.5f;
    if (t < b)
        return t * 0.5f / b;
    return 0.5f + (t - b) * 0.5f / (1.0f - b);
}

float blendShape (float t, float shape) noexcept
{
    const auto c1 = 0.5f - 0.5f * std::cos (orl::dsp::twoPiFloat * t);
    const auto c2 = 0.5f - 0.5f * std::cos (pi * c1);
    const auto tri = 1.0f - std::abs (2.0f * t - 1.0f);
    // Both formulas give c1 at shape 0.5, so sweeping shape across the branch makes no jump.
    if (shape < 0.5f)
        return c2 + (c1 - c2) * 2.0f * shape;
    return c1 + (tri - c1) * (2.0f * shape - 1.0f);
}

float beatEnvelope (float t, float shape) noexcept
{
    const auto attack = (1.0f - shape) * 0.06f + 0.012f;
    if (t < attack)
        return smoothstep (t / attack);
    return smoothstep ((1.0f - t) / 0.08f) * std::exp (-(t - attack) / ((1.0f - shape) * 0.16f + 0.04f));
}

float heartbeat (float t, float shape, float swing) noexcept
{
    const auto offset = std::clamp (swing / 0.75f, 0.0f, 1.0f) * 0.26f + 0.22f;
    auto t2 = t - offset;
    if (t2 < 0.0f)
        t2 += 1.0f;
    // Taking the larger beat rather than the sum keeps the result within 0..1 where the two
    // overlap.
    return std::max (0.72f * beatEnvelope (t2, shape), beatEnvelope (t, shape));
}

float stutterGate (float g, float shape, float minEdge) noexcept
{
    const auto wanted = std::max (shape * 0.15f + 0.02f, minEdge);
    const auto duty = shape * 0.5f + 0.25f;
    // The limits let the rise finish before duty and the fall before the cycle ends. With shape 0
    // and minEdge 0.3, duty is 0.25 and edge drops to 0.125, so the gate is shut from 0.375 on.
    const auto edge = std::min ({ wanted, duty * 0.5f, 1.0f - duty });
    if (g < edge)
        return 0.5f - 0.5f * std::cos (pi * g / edge);
    if (g < duty)
        return 1.0f;
    if (g < duty + edge)
        return 0.5f + 0.5f * std::cos (pi * (g - duty) / edge);
    return 0.0f;
}

float lfoShape (int mode, double phase, float shape, float swing, float minEdge) noexcept
{
    switch (mode)
    {
        case breath:
        case tide:
            return blendShape (swingWarp (frac (phase), swing), shape);
        case heart:
            return heartbeat (frac (phase), shape, swing);
        case stutter:
        {
            // Swing works on pairs of gates: the first of each pair takes the larger share.
            const auto e = wrapPhase (phase);
            // At swing 0.75 the first gate lasts until e = 1.6, where the warp returns 0.5 and t
            // reaches 1; the second gets the remaining 0.4.
            const auto t = 2.0f * swingWarp ((float) (e * 0.5), swing);
            return stutterGate (t - std::floor (t), shape, minEdge);
        }
        default:
            return 1.0f;
    }
}

ChannelGains modeGains (int mode, double phase, float depth, float shape, float swing, float phaseDeg,
                        float minEdge) noexcept
{
    const auto phaseR = wrapPhase ((double) phaseDeg / 360.0 + phase);
    const auto vL = lfoShape (mode, phase, shape, swing, minEdge);
    const auto vR = lfoShape (mode, phaseR, shape, swing, minEdge);

    ChannelGains g;
    if (mode == tide)
    {
        // Equal-power pan scaled so that the centre gives unity on both sides.
        const auto mL = (2.0f * vL - 1.0f) * depth;
        // Dividing by cos(pi/4) makes the centre 1 on both sides; at full swing one side falls to
        // 0 and the other rises to about 1.414.
        const auto c = std::cos (quarterPi);
        g.gainL = std::cos ((mL + 1.0f) * quarterPi) / c;
        g.gainR = std::sin (((2.0f * vR - 1.0f) * depth + 1.0f) * quarterPi) / c;
        g.isPan = true;
        g.pan = mL;
        return g;
    }

    // Heart never closes fully.
    const auto d = mode == heart ? depth * 0.937f : depth;
    g.gainL = 1.0f - (1.0f - vL) * d;
    g.gainR = 1.0f - (1.0f - vR) * d;
    return g;
}

float makeupGain (int mode, float depth, float shape, float swing, float phaseDeg, float minEdge) noexcept
{
    // A fixed 32-point sampling of the two-cycle period, so the result is reproducible.
    double sum = 0.0;
    for (int i = 0; i < 32; ++i)
    {
        const auto g = modeGains (mode, ((double) i + 0.5) * 2.0 / 32.0, depth, shape, swing, phaseDeg, minEdge);
        sum += ((double) g.gainL * g.gainL + (double) g.gainR * g.gainR) * 0.5;
    }
    const auto mean = sum / 32.0;
    // The exponent -0.25 restores half the level loss in decibels: a mean power of 0.25 gives
    // 1.414, not 2. The floor keeps silence from producing infinity.
    const auto gain = (float) std::pow (std::max (mean, 1e-6), -0.25);
    if (gain < 1.0f)
        return 1.0f;
    return std::min (gain, 2.0f);
}
} // namespace threnby
