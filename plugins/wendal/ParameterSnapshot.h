#pragma once

#include "WendalParameterTable.h"

namespace wendal
{
/** The values the processor hands the engine once per block; the defaults are the parameters'
    own. */
struct ParameterSnapshot
{
    float rateHz = params::rate.defaultValue;
    float depth = orl::defaultFraction (params::depth); // 0..1
    float mix = orl::defaultFraction (params::mix);     // 0..1
    float gain = 1.0f;                                   // linear: the 0 dB default
    bool bypass = orl::defaultOn (params::bypass);

    static_assert (params::output.defaultValue == 0.0f, "the default gain is unity");
};
} // namespace wendal
