#pragma once

#include <cstdint>

namespace lumarch
{
/** One step of the modulators' linear congruential generator: a value in [-1, 1), exact in
    single precision. */
float nextBipolarRandom (std::uint32_t& state) noexcept;

/** A smoothed random modulator: a smoothstep from one random value to the next, each segment
    lasting 0.7..1.3 times the base period. Seeded, so it repeats exactly after every init. */
struct RandomLfo
{
    std::uint32_t state = 1;
    float previous = 0.0f;
    float target = 0.0f;
    float phase = 0.0f;     // 0..1 through the current segment
    float increment = 0.0f; // phase step per sample
    float baseRate = 0.2f;  // Hz
    double sampleRate = 48000.0;

    void init (double newSampleRate, float rateHz, std::uint32_t seed) noexcept;

    /** The next output, in [-1, 1). */
    float next() noexcept
    {
        phase += increment;
        if (phase >= 1.0f)
            startSegment();
        const auto p = phase;
        return previous + (target - previous) * p * p * (3.0f - 2.0f * p);
    }

    /** Past the end of a segment (phase >= 1): the next random target and a new duration. */
    void startSegment() noexcept;
};
} // namespace lumarch
