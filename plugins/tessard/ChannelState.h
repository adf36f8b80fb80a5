#pragma once

#include "Biquad.h"

namespace tessard
{
/** Per-channel filters and shaper memories. The filters and dcState run at the host rate,
    the three shaper states inside the oversampler. */
struct ChannelState
{
    Biquad inputHighPass;
    Biquad bodyPeak;
    Biquad toneLowPass;
    float dcState = 0.0f;
    float gritLow = 0.0f;
    float brokenLow = 0.0f;
    float brokenEnvelope = 0.0f;
};
} // namespace tessard
