#pragma once

#include "dsp/Float4.h"
#include "dsp/OutputStage.h"

namespace lumarch
{
/** One sub-block's values per sample, filled stage by stage: the ramps, the inputs and the
    modulation first, then what the lines give, then the output stage reads them all. */
struct SubBlockRows
{
    using Float4 = orl::dsp::Float4;
    static constexpr int capacity = 32;

    // The per-sample ramps.
    alignas (16) float feedback[capacity];
    alignas (16) float pingPong[capacity];
    alignas (16) float inputGate[capacity];
    alignas (16) float width[capacity];
    alignas (16) float mix[capacity];
    alignas (16) float gain[capacity];
    alignas (16) float active[capacity];
    /** The width ramp moved in this sub-block; while it rests its gains are steadyWidth. */
    bool widthMoving = false;
    orl::dsp::WidthGains steadyWidth;

    /** The inputs {left, right}, silence in place of a non-finite sample. */
    alignas (16) float dry[2][capacity];
    /** {left, right, left, right}: each channel's modulation, the same for its wet and its
        feedback tap. */
    Float4 modulation[capacity];
    /** {wet L, wet R, feedback L, feedback R} as read from the lines. */
    Float4 taps[capacity];
    /** The wet taps after their filters, and the feedback taps after the ageing chain. */
    alignas (16) float wet[2][capacity];
    alignas (16) float aged[2][capacity];
};
} // namespace lumarch
