#pragma once

namespace orvolt
{
/** The parameters in engine units, copied from the processor once per block. */
struct ParameterSnapshot
{
    int mode = 1;             // 0 Room, 1 Hall, 2 Void
    float size = 0.55f;       // 0..1
    float decay = 5.0f;       // seconds
    float darkness = 0.65f;   // 0..1
    float predelay = 25.0f;   // milliseconds
    float diffusion = 0.75f;  // 0..1
    float width = 1.25f;      // 0..2
    float mix = 0.3f;         // 0..1
    float outputGain = 1.0f;  // linear
    bool bypass = false;
};
} // namespace orvolt
