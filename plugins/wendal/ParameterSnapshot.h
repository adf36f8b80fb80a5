#pragma once

namespace wendal
{
/** The values the processor hands the engine once per block. */
struct ParameterSnapshot
{
    float rateHz = 0.5f;
    float depth = 0.3f; // 0..1
    float mix = 0.5f;   // 0..1
    float gain = 1.0f;  // linear
    bool bypass = false;
};
} // namespace wendal
