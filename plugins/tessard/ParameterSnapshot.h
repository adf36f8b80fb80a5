#pragma once

#include "TessardParameterTable.h"

namespace tessard
{
/** The engine's input, taken from the parameters once per host block; the defaults are the
    parameters' own. */
struct ParameterSnapshot
{
    int mode = orl::defaultIndex (params::mode);              // 0 Warm, 1 Grit, 2 Broken
    float drive = orl::defaultFraction (params::drive);       // 0..1
    float texture = orl::defaultFraction (params::texture);   // 0..1
    float tone = orl::defaultFraction (params::tone);         // 0..1
    float body = orl::defaultFraction (params::body);         // 0..1
    float dynamics = orl::defaultFraction (params::dynamics); // 0..1
    float mix = orl::defaultFraction (params::mix);           // 0..1
    float outputGain = 1.0f;                                  // linear: the 0 dB default
    bool autoGain = orl::defaultOn (params::autogain);
    int oversampling = orl::defaultIndex (params::oversampling); // 0 = 1x, 1 = 2x, 2 = 4x
    bool bypass = orl::defaultOn (params::bypass);

    static_assert (params::output.defaultValue == 0.0f, "the default gain is unity");
};
} // namespace tessard
