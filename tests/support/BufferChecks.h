#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace corvane::test
{
/** True when no sample of any channel is a NaN or an infinity. */
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (c, n)))
                return false;
    return true;
}
} // namespace corvane::test
