#pragma once

#include "RandomLfo.h"
#include "core/dsp/DelayLine.h"

namespace lumarch
{
/** The state of one channel of the delay: its line, filters, all-pass smear and modulators. */
struct DelayChannel
{
    /** A one-pole low-pass whose output is its new state. */
    struct OnePole
    {
        float state = 0.0f;
        float coefficient = 1.0f;

        float process (float x) noexcept
        {
            state += (x - state) * coefficient;
            return state;
        }
    };

    /** One first-order all-pass stage's memory. */
    struct AllpassStage
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    static constexpr int numAllpasses = 4;

    orl::dsp::DelayLine line;
    OnePole dcBlock;     // 8 Hz, the low cut at the head of the ageing chain
    OnePole ageLowpass;
    OnePole ageHighpass;
    OnePole toneFilter;
    OnePole wetLowCut;   // 30 Hz
    AllpassStage allpass[numAllpasses];
    RandomLfo slowLfo;
    RandomLfo flutterLfo;
};
} // namespace lumarch
