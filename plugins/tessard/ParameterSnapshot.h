#pragma once

namespace tessard
{
/** The engine's input, taken from the parameters once per host block. */
struct ParameterSnapshot
{
    int mode = 0;          // 0 Warm, 1 Grit, 2 Broken
    float drive = 0.25f;   // 0..1
    float texture = 0.35f; // 0..1
    float tone = 0.5f;     // 0..1
    float body = 0.5f;     // 0..1
    float dynamics = 0.5f; // 0..1
    float mix = 0.5f;      // 0..1
    float outputGain = 1.0f; // linear
    bool autoGain = true;
    int oversampling = 1;  // 0 = 1x, 1 = 2x, 2 = 4x
    bool bypass = false;
};
} // namespace tessard
