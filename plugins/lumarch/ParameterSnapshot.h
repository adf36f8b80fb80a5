#pragma once

#include "LumarchParameterTable.h"

namespace lumarch
{
/** The values the processor hands the delay engine once per block; the defaults are the
    parameters' own. */
struct ParameterSnapshot
{
    int mode = orl::defaultIndex (params::mode);        // 0 Clear, 1 Fade, 2 Drift
    float timeMs = params::time.defaultValue;             // free delay time
    bool sync = orl::defaultOn (params::sync);            // follow the host tempo
    int division = orl::defaultIndex (params::division); // tempo division index 0..11
    double bpm = 120.0;                                   // host tempo, 0 when none
    float feedback = orl::defaultFraction (params::feedback); // 0..0.95
    float tone = orl::defaultFraction (params::tone);
    float age = orl::defaultFraction (params::age);
    float wander = orl::defaultFraction (params::wander);
    float width = orl::defaultFraction (params::width);  // 0..2
    float mix = orl::defaultFraction (params::mix);
    float outputGain = 1.0f;                              // linear: the 0 dB default
    bool pingPong = orl::defaultOn (params::pingpong);
    bool bypass = orl::defaultOn (params::bypass);

    static_assert (params::output.defaultValue == 0.0f, "the default gain is unity");
};
} // namespace lumarch
