#pragma once

#include "dsp/Float4.h"

namespace lumarch
{
/** The filter memories of both channels' two taps, in the lanes {wet L, wet R, feedback L,
    feedback R}, so one register step runs the same stage of the chain on all four.

    The wet taps go through the tone low-pass, then the 30 Hz low cut; the feedback taps through
    the 8 Hz low cut, the ageing low-pass and high-pass, four first-order all-passes, the
    saturation and the soft limit. The two paths share their one-pole steps: `first` is the tone
    filter on the wet lanes and the 8 Hz low cut on the feedback lanes, `second` the 30 Hz low cut
    and the ageing low-pass, `third` the ageing high-pass (coefficient 0, so a pass, on the wet
    lanes). All-pass memories in the wet lanes are never read. */
struct TapFilters
{
    using Float4 = orl::dsp::Float4;
    static constexpr int numAllpasses = 4;

    Float4 first = Float4 (0.0f), second = Float4 (0.0f), third = Float4 (0.0f);
    Float4 allpassX[numAllpasses] { Float4 (0.0f), Float4 (0.0f), Float4 (0.0f), Float4 (0.0f) };
    Float4 allpassY[numAllpasses] { Float4 (0.0f), Float4 (0.0f), Float4 (0.0f), Float4 (0.0f) };

    void clear() noexcept { *this = TapFilters {}; }

    void flushBelow (float limit) noexcept
    {
        first = orl::dsp::flushBelow (first, limit);
        second = orl::dsp::flushBelow (second, limit);
        third = orl::dsp::flushBelow (third, limit);
        for (int k = 0; k < numAllpasses; ++k)
        {
            allpassX[k] = orl::dsp::flushBelow (allpassX[k], limit);
            allpassY[k] = orl::dsp::flushBelow (allpassY[k], limit);
        }
    }
};
} // namespace lumarch
