#pragma once

#include "OrvoltParameterTable.h"

namespace orvolt
{
/** The parameters in engine units, copied from the processor once per block; the defaults are
    the parameters' own. */
struct ParameterSnapshot
{
    int mode = orl::defaultIndex (params::mode);               // 0 Room, 1 Hall, 2 Void
    float size = orl::defaultFraction (params::size);          // 0..1
    float decay = params::decay.defaultValue;                  // seconds
    float darkness = orl::defaultFraction (params::darkness);  // 0..1
    float predelay = params::predelay.defaultValue;            // milliseconds
    float diffusion = orl::defaultFraction (params::diffusion); // 0..1
    float width = orl::defaultFraction (params::width);        // 0..2
    float mix = orl::defaultFraction (params::mix);            // 0..1
    float outputGain = 1.0f;                                   // linear: the 0 dB default
    bool bypass = orl::defaultOn (params::bypass);

    static_assert (params::output.defaultValue == 0.0f, "the default gain is unity");
};
} // namespace orvolt
