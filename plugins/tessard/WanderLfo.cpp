/*
 * Feeds the glide in next() with seeded pseudo-random levels and lengths, replacing both whenever
 * the phase reaches 1.
 */
#include "WanderLfo.h"

namespace tessard
{
namespace
{
constexpr std::uint32_t lcg (std::uint32_t s) noexcept { return s * 1664525u + 1013904223u; }
// The top 24 bits fit a float exactly, so the result stays below 1.
constexpr float unitFrom (std::uint32_t s) noexcept { return (float) (s >> 8) * (1.0f / 16777216.0f); }
} // namespace

float WanderLfo::nextRandom() noexcept
{
    state = lcg (state);
    return unitFrom (state);
}

void WanderLfo::init (double newSampleRate, float newBaseHz, std::uint32_t seed) noexcept
{
    sampleRate = newSampleRate;
    baseHz = newBaseHz;
    auto s = seed * 2654435761u + 7u;
    s = lcg (s);
    from = unitFrom (s);
    s = lcg (s);
    to = unitFrom (s);
    state = s;
    phase = 0.0f;
    increment = (float) ((double) baseHz / sampleRate);
}

void WanderLfo::startSegment() noexcept
{
    from = to;
    // Keeps the overshoot, so 1.02 continues at 0.02 and timing does not drift.
    phase -= 1.0f;
    to = nextRandom();
    // Drawn after the level; swapping the draws would change the seeded sequence.
    const auto u = nextRandom();
    increment = (float) ((0.7 + 0.6 * (double) u) * (double) baseHz / sampleRate);
}
} // namespace tessard
