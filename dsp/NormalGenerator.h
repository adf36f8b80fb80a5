#pragma once

#include <algorithm>
#include <cmath>
#include <random>

namespace orl::dsp
{
/** Standard normal values (mean 0, deviation 1) by the polar method, in single precision, drawn
    from a std::mt19937 stream that the caller owns and may draw from too. The standard
    library's distributions differ between implementations; this one gives the same values
    wherever a fixed-seed pattern is built. Each pair's second value is kept for the next call. */
class NormalGenerator
{
public:
    explicit NormalGenerator (std::mt19937& stream) noexcept : source (stream) {}

    float next()
    {
        if (hasKept)
        {
            hasKept = false;
            return kept;
        }

        float a, b, s;
        do
        {
            a = 2.0f * uniform() - 1.0f;
            b = 2.0f * uniform() - 1.0f;
            s = a * a + b * b;
        } while (s >= 1.0f || a == 0.0f || b == 0.0f);

        float f;
        if (s > 1.0e-4f)
        {
            f = std::sqrt (-2.0f * std::log (s) / s);
        }
        else
        {
            // Tiny pairs are scaled up by a common power of two first, so that s keeps its
            // precision; ln 4 per step of the exponent puts ln (s) back.
            const int k = std::ilogb (std::max (std::abs (a), std::abs (b)));
            a = std::ldexp (a, -k);
            b = std::ldexp (b, -k);
            s = a * a + b * b;
            f = std::sqrt (-2.0f * (std::log (s) + (float) k * std::log (4.0f)) / s);
        }
        kept = f * b;
        hasKept = true;
        return f * a;
    }

private:
    /** [0, 1) with 24 significant bits, one draw each. */
    float uniform() { return (float) (source() >> 8) * (1.0f / 16777216.0f); }

    std::mt19937& source;
    float kept = 0.0f;
    bool hasKept = false;
};
} // namespace orl::dsp
