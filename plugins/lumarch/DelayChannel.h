#pragma once

#include "RandomLfo.h"
#include "dsp/DelayLine.h"

namespace lumarch
{
/** The state of one channel of the delay: its line and modulators (its filter memories sit
    beside the other channel's in `TapFilters`). */
struct DelayChannel
{
    orl::dsp::DelayLine line;
    RandomLfo slowLfo;
    RandomLfo flutterLfo;
};
} // namespace lumarch
