#pragma once

#include "support/NoiseBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace corvane::test
{
/** A host that moves an engine to a new sample rate: the engine is prepared at firstRate and
    given a stretch of noise, then prepared again at secondRate and given more. From there on it
    must sound like an engine of the same settings that only ever saw secondRate. Returns the
    largest difference between the two over the stretch after the second prepare.

    prepare (engine, rate) sets the engine's parameters and prepares it; run (engine, buffer)
    processes the buffer in place in host-sized blocks. */
template <typename Engine, typename Prepare, typename Run>
float rateChangeDeviation (Prepare&& prepare, Run&& run, double seconds, double firstRate = 44100.0,
                           double secondRate = 96000.0)
{
    Engine moved, fresh;
    prepare (moved, firstRate);
    auto before = noiseBuffer (2, (int) (seconds * firstRate), 11, 0.5f);
    run (moved, before);

    prepare (moved, secondRate);
    prepare (fresh, secondRate);
    const auto input = noiseBuffer (2, (int) (seconds * secondRate), 12, 0.5f);
    auto a = input, b = input;
    run (moved, a);
    run (fresh, b);

    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < a.getNumSamples(); ++n)
            worst = std::max (worst, std::abs (a.getSample (c, n) - b.getSample (c, n)));
    return worst;
}
} // namespace corvane::test
