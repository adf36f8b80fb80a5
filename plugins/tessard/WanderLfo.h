#pragma once

#include <cstdint>

namespace tessard
{
/** A smoothed random modulator: smoothstep glides between random levels, each glide lasting
    1 / (0.7..1.3 x baseHz) seconds. Seeded, so every instance wanders the same way. */
struct WanderLfo
{
    double sampleRate = 48000.0;
    float baseHz = 1.0f;
    float from = 0.0f;
    float to = 0.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    std::uint32_t state = 1;

    void init (double newSampleRate, float newBaseHz, std::uint32_t seed) noexcept;
    /** Advances one host sample and returns the level, 0..1. */
    float next() noexcept
    {
        phase += increment;
        if (phase >= 1.0f)
            startSegment();
        return from + (to - from) * (3.0f - 2.0f * phase) * (phase * phase);
    }

    float nextRandom() noexcept;

private:
    void startSegment() noexcept;
};
} // namespace tessard
