#pragma once

namespace orvolt
{
/** A one-pole low-pass; coefficient 1 passes the input. */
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
} // namespace orvolt
