#pragma once

#include "ThrenbyParameterTable.h"

namespace threnby
{
/** The parameters in engine units, copied by the processor once per block; the defaults are
    the parameters' own. */
struct ParameterSnapshot
{
    int mode = orl::defaultIndex (params::mode);        // 0 Breath, 1 Tide, 2 Heart, 3 Stutter
    float rateHz = params::rate.defaultValue;             // free rate
    bool sync = orl::defaultOn (params::sync);
    int division = orl::defaultIndex (params::division); // index into the note divisions, "1/4"
    float depth = orl::defaultFraction (params::depth);  // 0..1
    float shape = orl::defaultFraction (params::shape);  // 0..1
    float swing = orl::defaultFraction (params::swing);  // 0..0.75
    float phaseDeg = params::phase.defaultValue;          // right channel ahead by this much, 0..180
    float width = orl::defaultFraction (params::width);  // 0..2
    float mix = orl::defaultFraction (params::mix);      // 0..1
    float outputGain = 1.0f;                              // linear: the 0 dB default
    bool bypass = orl::defaultOn (params::bypass);

    static_assert (params::output.defaultValue == 0.0f, "the default gain is unity");
};
} // namespace threnby
