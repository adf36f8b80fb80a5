#pragma once

namespace threnby
{
/** The parameters in engine units, copied by the processor once per block. */
struct ParameterSnapshot
{
    int mode = 0;          // 0 Breath, 1 Tide, 2 Heart, 3 Stutter
    float rateHz = 1.0f;   // free rate
    bool sync = false;
    int division = 2;      // index into the note divisions, "1/4"
    float depth = 0.5f;    // 0..1
    float shape = 0.5f;    // 0..1
    float swing = 0.0f;    // 0..0.75
    float phaseDeg = 0.0f; // right channel ahead by this much, 0..180
    float width = 1.0f;    // 0..2
    float mix = 1.0f;      // 0..1
    float outputGain = 1.0f;
    bool bypass = false;
};
} // namespace threnby
