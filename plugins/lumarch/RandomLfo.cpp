/*
 * Generates the random targets and segment lengths of a modulator from one seeded integer state,
 * so the order of the draws is part of the result.
 */
#include "RandomLfo.h"

namespace lumarch
{
float nextBipolarRandom (std::uint32_t& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly: 12582912 scales to 1.5 and gives 0.5.
    return (float) (state >> 8) * (1.0f / 8388608.0f) - 1.0f;
}

void RandomLfo::init (double newSampleRate, float rateHz, std::uint32_t seed) noexcept
{
    sampleRate = newSampleRate;
    baseRate = rateHz;
    phase = 0.0f;
    state = seed * 2654435761u + 12345u;
    previous = nextBipolarRandom (state);
    target = nextBipolarRandom (state);
    increment = (float) ((double) rateHz / sampleRate);
}

void RandomLfo::startSegment() noexcept
{
    previous = target;
    // Keeps the overshoot, so 1.02 continues at 0.02 and no time is lost.
    phase -= 1.0f;
    target = nextBipolarRandom (state);
    // A second draw re-times the segment, so the modulation never settles into a period.
    const auto r = nextBipolarRandom (state);
    increment = (float) (((double) r * 0.3 + 1.0) * (double) baseRate / sampleRate);
}
} // namespace lumarch
