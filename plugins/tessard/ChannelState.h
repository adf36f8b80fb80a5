#pragma once

#include "dsp/Biquad.h"

namespace tessard
{
/** Per-channel filters and shaper memories. The filters and dcState run at the host rate,
    the three shaper states inside the oversampler. */
struct ChannelState
{
    orl::dsp::Biquad inputHighPass;
    orl::dsp::Biquad bodyPeak;
    orl::dsp::Biquad toneLowPass;
    float dcState = 0.0f;
    float gritLow = 0.0f;
    float brokenLow = 0.0f;
    float brokenEnvelope = 0.0f;
};
} // namespace tessard
