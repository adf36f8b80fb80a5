#pragma once

#include "dsp/MathConstants.h"

#include <cmath>

namespace orl::dsp
{
/** One second-order section in transposed direct form II, a0 normalised to 1; it passes its
    input until designed. The designs are RBJ cookbook filters, worked out in double precision and
    stored as float; they leave the state alone. */
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    void clear() noexcept { s1 = s2 = 0.0f; }

    /** alphaDivisor is 2Q: alpha = sin (w0) / alphaDivisor. */
    void designHighPass (double frequency, double sampleRate, double alphaDivisor) noexcept
    {
        const auto w0 = twoPi * frequency / sampleRate;
        const auto cosW0 = std::cos (w0);
        const auto alpha = std::sin (w0) / alphaDivisor;
        const auto a0 = 1.0 + alpha;
        b0 = (float) ((1.0 + cosW0) / 2.0 / a0);
        b1 = (float) (-(1.0 + cosW0) / a0);
        b2 = b0;
        a1 = (float) (-2.0 * cosW0 / a0);
        a2 = (float) ((1.0 - alpha) / a0);
    }

    void designLowPass (double frequency, double sampleRate, double alphaDivisor) noexcept
    {
        const auto w0 = twoPi * frequency / sampleRate;
        const auto cosW0 = std::cos (w0);
        const auto alpha = std::sin (w0) / alphaDivisor;
        const auto a0 = 1.0 + alpha;
        b0 = (float) ((1.0 - cosW0) / 2.0 / a0);
        b1 = (float) ((1.0 - cosW0) / a0);
        b2 = b0;
        a1 = (float) (-2.0 * cosW0 / a0);
        a2 = (float) ((1.0 - alpha) / a0);
    }

    /** A is the amplitude, 10^(gain dB / 40). */
    void designPeak (double frequency, double sampleRate, double alphaDivisor, double A) noexcept
    {
        const auto w0 = twoPi * frequency / sampleRate;
        const auto cosW0 = std::cos (w0);
        const auto alpha = std::sin (w0) / alphaDivisor;
        const auto a0 = 1.0 + alpha / A;
        b0 = (float) ((1.0 + alpha * A) / a0);
        b1 = (float) (-2.0 * cosW0 / a0);
        b2 = (float) ((1.0 - alpha * A) / a0);
        a1 = b1;
        a2 = (float) ((1.0 - alpha / A) / a0);
    }
};
} // namespace orl::dsp
