/*
 * Scalar building blocks for a reference signal chain: a second-order filter section, the
 * functions that design its coefficients, a one-pole coefficient and three waveshapers. The
 * designs are computed in double and rounded to float at the end. The free functions keep no
 * state: a section holds its own two delay values, while grit and broken update the low and env
 * floats that the caller passes by reference.
 */
#pragma once

// Independent, deliberately plain implementations of Tessard's filters and shapers, written
// from their definitions for the tests to check the engine against.

#include <algorithm>
#include <cmath>

namespace tessard::reference
{
constexpr double twoPi = 6.283185307179586;

struct Section
{
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float s1 = 0, s2 = 0;

    float run (float x)
    {
        const float y = b0 * x + s1;
        // s1 has to be updated before s2, because it needs the s2 left by the previous sample.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void take (const Section& c)
    {
        // Only the coefficients are copied. s1 and s2 stay, so a filter redesigned between chunks
        // carries on from its past.
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
        a1 = c.a1;
        a2 = c.a2;
    }
};

/** RBJ high-pass (highPass true) or low-pass; alpha = sin (w0) / q2. */
inline Section rbjPass (bool highPass, double f, double rate, double q2)
{
    const double w = twoPi * f / rate, c = std::cos (w), alpha = std::sin (w) / q2, a0 = 1.0 + alpha;
    const double edge = highPass ? (1.0 + c) : (1.0 - c);
    Section s;
    s.b0 = (float) (edge / 2.0 / a0);
    s.b1 = (float) ((highPass ? -edge : edge) / a0);
    s.b2 = s.b0;
    s.a1 = (float) (-2.0 * c / a0);
    s.a2 = (float) ((1.0 - alpha) / a0);
    return s;
}

inline Section rbjPeak (double f, double rate, double q2, double gainDb)
{
    // At 0 dB A is 1, so the b and a terms match and the section passes its input unchanged.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double w = twoPi * f / rate, c = std::cos (w), alpha = std::sin (w) / q2, a0 = 1.0 + alpha / A;
    Section s;
    s.b0 = (float) ((1.0 + alpha * A) / a0);
    s.b1 = (float) (-2.0 * c / a0);
    s.b2 = (float) ((1.0 - alpha * A) / a0);
    s.a1 = s.b1;
    s.a2 = (float) ((1.0 - alpha / A) / a0);
    return s;
}

/** tanh of a float, rounded from double precision. */
inline float tanhOf (float x) { return (float) std::tanh ((double) x); }

inline float onePole (double hz, double rate) { return 1.0f - (float) std::exp (-twoPi * hz / rate); }

inline float warm (float u, float t)
{
    const float K = 0.32f * t + 0.08f;
    // Subtracting tanh (K) makes zero in give exactly zero out, and the last factor brings the
    // slope there back to 1.
    return (tanhOf (u + K) - tanhOf (K)) * (1.0f / (1.0f - tanhOf (K) * tanhOf (K)));
}

inline float grit (float u, float& low, float split, float t)
{
    const float p = 5.5f * t + 2.5f;
    // Positive input tends to 1 and negative to about -1.43: u = 1 gives 0.5, u = -1 about -0.59.
    const float c = u >= 0 ? u / (u + 1.0f) : u / (1.0f - 0.7f * u);
    low += (c - low) * split;
    const float h = (c - low) * 3.0f;
    return h / std::pow (std::pow (std::fabs (h), p) + 1.0f, 1.0f / p) + low * 0.45f;
}

/** Before the gate and the mode weight. */
inline float broken (float u, float& low, float& env, float split, float envCoef, float l1, float l2, float l3, float t)
{
    low += (u - low) * split;
    const float sat = tanhOf (low) * 0.8f;
    const float A = (1.0f - t * 0.25f * l1) * ((t + t + 1.0f) * 1.5708f);
    const float ph = t * 0.5f + 0.5f;
    const float v = (u - low) * (t * 1.5f + 1.0f) / A;
    // Taking off sin (ph) cancels the phase offset, so silence folds to exactly zero.
    const float fold = (std::sin (tanhOf (v) * A + ph) - std::sin (ph)) * 1.3f;
    const float lo = -((1.0f - t * 0.4f * l2) * 0.85f), hi = (1.0f - t * 0.5f * l1) * 0.55f;
    const float s = lo > fold ? lo : std::min (hi, fold);
    const float a = std::fabs (s);
    env += (a - env) * envCoef;
    const float k = t * 0.85f * l3;
    return ((t * 0.35f + 0.25f) * (a - env) + s) * (1.0f - k) + (1.0f - k * 0.35f) * sat;
}
} // namespace tessard::reference
