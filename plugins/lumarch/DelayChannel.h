#pragma once

#include "RandomLfo.h"
#include "core/dsp/DelayLine.h"
#include "core/dsp/OnePole.h"

namespace lumarch
{
/** The state of one channel of the delay: its line, filters, all-pass smear and modulators. */
struct DelayChannel
{
    using OnePole = orl::dsp::OnePole;

    /** One first-order all-pass stage's memory. */
    struct AllpassStage
    {
        float x1 = 0.0f;
        float y1 = 0.0f;
    };

    static constexpr int numAllpasses = 4;

    /** The filter memories. Plain values, so the engine can work on a local copy for a sub-block:
        members written back through the same float stores as the line would otherwise have to
        be reloaded after every push. */
    struct Filters
    {
        OnePole dcBlock;     // 8 Hz, the low cut at the head of the ageing chain
        OnePole ageLowpass;
        OnePole ageHighpass;
        OnePole toneFilter;
        OnePole wetLowCut;   // 30 Hz
        AllpassStage allpass[numAllpasses];
    };

    orl::dsp::DelayLine line;
    Filters filters;
    RandomLfo slowLfo;
    RandomLfo flutterLfo;
};
} // namespace lumarch
