#pragma once

#include <algorithm>
#include <cmath>

namespace tessard
{
/** The three shaper characters, numbered as the "mode" parameter's choices. */
enum Mode : int
{
    warm = 0,
    grit = 1,
    broken = 2
};
inline constexpr int modeCount = 3;

/** Above this texture Broken's starve gate acts. */
inline constexpr float starveTexture = 0.4f;
inline bool starves (float texture) noexcept { return texture > starveTexture; }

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
        case warm: return 30.0f * d - 3.0f;
        case grit: return 36.0f * d + 6.0f;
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
        case warm: return 1200.0 * std::pow (10.0, (double) tone);
        case grit: return 1600.0 * std::pow (11.0, (double) tone);
        default: return 1500.0 * std::pow (12.0, (double) tone);
    }
}

/** Warm: a biased tanh, u already multiplied by the shaper gain. */
inline float warmShaper (float u, const ShaperTexture& s) noexcept
{
    return (roundedTanh (u + s.warmBias) - s.warmOffset) * s.warmNorm;
}

// The shapers' arithmetic in stages: the per-sample shapers below compose them, and the
// engine's steady passes run each stage over a whole chunk.

/** Grit's asymmetric clip of the driven input. */
inline float gritClip (float u) noexcept { return u >= 0.0f ? u / (u + 1.0f) : u / (1.0f - 0.7f * u); }

/** Grit's hard-kneed limiter, applied to the band above the split. */
inline float gritLimit (float h, const ShaperTexture& s) noexcept
{
    return h / std::pow (std::pow (std::abs (h), s.gritExponent) + 1.0f, s.gritInverseExponent);
}

/** The limited highs with the lows mixed back in. */
inline float gritOutput (float limited, float low) noexcept { return limited + low * 0.45f; }

/** Grit: asymmetric clip, then a hard-kneed limiter on everything above the split. */
inline float gritShaper (float u, float& low, float split, const ShaperTexture& s) noexcept
{
    u = gritClip (u);
    low += (u - low) * split;
    return gritOutput (gritLimit ((u - low) * 3.0f, s), low);
}

/** Broken's fold amplitude A, moved by the first LFO. */
inline float brokenFoldAmplitude (float t, float lfo1) noexcept
{
    return (1.0f - t * 0.25f * lfo1) * ((t + t + 1.0f) * 1.5708f);
}

/** The clip levels below and above the fold, moved by the second and first LFOs. */
inline float brokenLowClipLevel (float t, float lfo2) noexcept { return -((1.0f - t * 0.4f * lfo2) * 0.85f); }
inline float brokenHighClipLevel (float t, float lfo1) noexcept { return (1.0f - t * 0.5f * lfo1) * 0.55f; }

/** How much of the folded highs (keep) and of the saturated lows (low gain) the third LFO leaves. */
inline float brokenKeep (float t, float lfo3) noexcept { return 1.0f - t * 0.85f * lfo3; }
inline float brokenLowGain (float t, float lfo3) noexcept { return 1.0f - t * 0.85f * lfo3 * 0.35f; }

/** The highs above the split, scaled into the fold's input. */
inline float brokenFoldInput (float u, float low, float highGain, float amplitude) noexcept
{
    return (u - low) * highGain / amplitude;
}

/** The folded highs clipped between the two levels. */
inline float brokenFoldAndClip (float v, float amplitude, float lowClip, float highClip, const ShaperTexture& s) noexcept
{
    const auto fold = (std::sin (roundedTanh (v) * amplitude + s.brokenPhase) - s.brokenPhaseSine) * 1.3f;
    return lowClip > fold ? lowClip : std::min (highClip, fold);
}

/** The saturated lows. */
inline float brokenLowSaturation (float low) noexcept { return roundedTanh (low) * 0.8f; }

/** The clipped highs with their envelope's excess, mixed with the saturated lows. */
inline float brokenOutput (float clipped, float magnitude, float envelope, float envelopeDepth, float keep,
                           float lowGain, float saturatedLow) noexcept
{
    return (envelopeDepth * (magnitude - envelope) + clipped) * keep + lowGain * saturatedLow;
}

/** Broken: the highs wave-folded and clipped at wandering levels, the lows saturated, before
    the starve gate and the mode weight. */
inline float brokenShaper (float u, float& low, float& envelope, float split, float envelopeCoefficient,
                           float lfo1, float lfo2, float lfo3, const ShaperTexture& s) noexcept
{
    const auto t = s.texture;
    low += (u - low) * split;
    const auto sat = brokenLowSaturation (low);
    const auto A = brokenFoldAmplitude (t, lfo1);
    const auto clipped = brokenFoldAndClip (brokenFoldInput (u, low, t * 1.5f + 1.0f, A), A,
                                            brokenLowClipLevel (t, lfo2), brokenHighClipLevel (t, lfo1), s);
    const auto a = std::abs (clipped);
    envelope += (a - envelope) * envelopeCoefficient;
    return brokenOutput (clipped, a, envelope, t * 0.35f + 0.25f, brokenKeep (t, lfo3), brokenLowGain (t, lfo3), sat);
}
} // namespace tessard
