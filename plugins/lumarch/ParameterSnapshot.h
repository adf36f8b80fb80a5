#pragma once

namespace lumarch
{
/** The values the processor hands the delay engine once per block. */
struct ParameterSnapshot
{
    int mode = 1;          // 0 Clear, 1 Fade, 2 Drift
    float timeMs = 450.0f; // free delay time
    bool sync = false;     // follow the host tempo
    int division = 2;      // tempo division index 0..11
    double bpm = 120.0;    // host tempo, 0 when none
    float feedback = 0.4f; // 0..0.95
    float tone = 0.5f;
    float age = 0.35f;
    float wander = 0.15f;
    float width = 1.2f;    // 0..2
    float mix = 0.3f;
    float outputGain = 1.0f; // linear
    bool pingPong = false;
    bool bypass = false;
};
} // namespace lumarch
