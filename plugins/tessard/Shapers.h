#pragma once

#include <algorithm>
#include <cmath>

namespace tessard
{
/** tanh of a float, worked out in double and rounded: the float nearest the true value
    (away from it by at most one step in a handful of inputs), and about twice as fast as the
    C library's tanhf, which the shapers call for every oversampled sample. */
inline float roundedTanh (float x) noexcept
{
    const auto d = (double) x;
    const auto a = std::abs (d);
    if (a < 0.015625)
    {
        // Taylor series; the first omitted term is below 1e-12 of the result.
        const auto d2 = d * d;
        return (float) (d - d * d2 * (1.0 / 3.0 - d2 * (2.0 / 15.0)));
    }
    // From here on 2 / (e^2a + 1) < 2^-25, under half a float step below 1, so the result rounds
    // to exactly +-1 and the exp and the division can be skipped.
    if (a > 9.1)
        return (float) std::copysign (1.0, d);
    return (float) std::copysign (1.0 - 2.0 / (std::exp (2.0 * a) + 1.0), d);
}

/** The texture-dependent constants of the three shapers, worked out once per chunk. */
struct ShaperTexture
{
    float texture = 0.0f;
    float warmBias = 0.0f;   // K
    float warmOffset = 0.0f; // tanh (K): keeps an input of 0 at 0
    float warmNorm = 1.0f;   // 1 / tanh'(K): slope 1 at 0
    float gritExponent = 2.5f;
    float gritInverseExponent = 0.4f;
    float brokenPhase = 0.5f;
    float brokenPhaseSine = 0.0f;

    static ShaperTexture at (float t) noexcept
    {
        ShaperTexture s;
        s.texture = t;
        s.warmBias = 0.32f * t + 0.08f;
        s.warmOffset = roundedTanh (s.warmBias);
        s.warmNorm = 1.0f / (1.0f - s.warmOffset * s.warmOffset);
        s.gritExponent = 5.5f * t + 2.5f;
        s.gritInverseExponent = 1.0f / s.gritExponent;
        s.brokenPhase = t * 0.5f + 0.5f;
        s.brokenPhaseSine = std::sin (s.brokenPhase);
        return s;
    }
};

/** Drive laws in dB, d = drive 0..1. */
inline float driveDecibels (int mode, float d) noexcept
{
    switch (mode)
    {
        case 0: return 30.0f * d - 3.0f;
        case 1: return 36.0f * d + 6.0f;
        default: return 34.0f * d + 4.0f;
    }
}

/** 10^(dB / 20) as the engine computes it. */
inline float decibelsToGain (float dB) noexcept { return std::exp (dB * 0.11512925f); }

/** Tone low-pass cutoff of one mode at tone 0..1, in Hz. */
inline double toneCutoff (int mode, float tone) noexcept
{
    switch (mode)
    {
        case 0: return 1200.0 * std::pow (10.0, (double) tone);
        case 1: return 1600.0 * std::pow (11.0, (double) tone);
        default: return 1500.0 * std::pow (12.0, (double) tone);
    }
}

/** Warm: a biased tanh, u already multiplied by the shaper gain. */
inline float warmShaper (float u, const ShaperTexture& s) noexcept
{
    return (roundedTanh (u + s.warmBias) - s.warmOffset) * s.warmNorm;
}

/** Grit: asymmetric clip, then a hard-kneed limiter on everything above the split. */
inline float gritShaper (float u, float& low, float split, const ShaperTexture& s) noexcept
{
    u = u >= 0.0f ? u / (u + 1.0f) : u / (1.0f - 0.7f * u);
    low += (u - low) * split;
    const auto h = (u - low) * 3.0f;
    return h / std::pow (std::pow (std::abs (h), s.gritExponent) + 1.0f, s.gritInverseExponent) + low * 0.45f;
}

/** Broken: the highs wave-folded and clipped at wandering levels, the lows saturated, before
    the starve gate and the mode weight. */
inline float brokenShaper (float u, float& low, float& envelope, float split, float envelopeCoefficient,
                           float lfo1, float lfo2, float lfo3, const ShaperTexture& s) noexcept
{
    const auto t = s.texture;
    low += (u - low) * split;
    const auto sat = roundedTanh (low) * 0.8f;
    const auto A = (1.0f - t * 0.25f * lfo1) * ((t + t + 1.0f) * 1.5708f);
    const auto v = (u - low) * (t * 1.5f + 1.0f) / A;
    const auto fold = (std::sin (roundedTanh (v) * A + s.brokenPhase) - s.brokenPhaseSine) * 1.3f;
    const auto lowClip = -((1.0f - t * 0.4f * lfo2) * 0.85f);
    const auto highClip = (1.0f - t * 0.5f * lfo1) * 0.55f;
    const auto clipped = lowClip > fold ? lowClip : std::min (highClip, fold);
    const auto a = std::abs (clipped);
    envelope += (a - envelope) * envelopeCoefficient;
    const auto k = t * 0.85f * lfo3;
    return ((t * 0.35f + 0.25f) * (a - envelope) + clipped) * (1.0f - k) + (1.0f - k * 0.35f) * sat;
}
} // namespace tessard
