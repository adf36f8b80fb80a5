#pragma once

#include "dsp/MathConstants.h"

#include <algorithm>
#include <cmath>

namespace orl::dsp
{
/** 1 - e^x, worked out in double and rounded once. */
inline float oneMinusExp (double x) noexcept { return (float) (1.0 - std::exp (x)); }

/** 1 - e^x with e^x rounded to float before the subtraction: the saturation engine's form. */
inline float oneMinusFloatExp (double x) noexcept { return 1.0f - (float) std::exp (x); }

/** The coefficient of a one-pole low-pass with its corner at hz: 1 - exp (-2 pi hz / fs). */
inline float onePoleCoefficient (double hz, double sampleRate) noexcept
{
    return oneMinusExp (-twoPi * hz / sampleRate);
}

/** The same with the corner held at or below 0.45 fs, where the one-pole still behaves. */
inline float limitedOnePoleCoefficient (double hz, double sampleRate) noexcept
{
    return onePoleCoefficient (std::min (0.45 * sampleRate, hz), sampleRate);
}

/** onePoleCoefficient in the form of oneMinusFloatExp. */
inline float onePoleCoefficientOfFloatExp (double hz, double sampleRate) noexcept
{
    return oneMinusFloatExp (-twoPi * hz / sampleRate);
}

/** A one-pole low-pass whose output is its new state; coefficient 1 passes the input. */
struct OnePole
{
    float state = 0.0f;
    float coefficient = 1.0f;

    float process (float x) noexcept
    {
        state += (x - state) * coefficient;
        return state;
    }
};
} // namespace orl::dsp
