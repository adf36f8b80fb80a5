#pragma once

#include "dsp/ParameterRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

namespace orl
{
/** A parameter's live value, looked up once by its row's ID and read through its atomic on
    any thread. Should the state lack the parameter (a row the layout does not build), the
    lookup asserts and every read gives the row's default, never a null dereference. */
class ParameterValue
{
public:
    ParameterValue (juce::AudioProcessorValueTreeState& state, const ParameterRow& row) noexcept
        : value (state.getRawParameterValue (row.id)), fallback (row.defaultValue), lastIndex ((int) row.maximum)
    {
        jassert (value != nullptr);
    }

    /** The value in the parameter's own units. */
    float load() const noexcept { return value != nullptr ? value->load() : fallback; }

    /** A percent as a fraction. */
    float fraction() const noexcept { return load() * 0.01f; }

    /** A switch: on from 0.5 up, since hosts may send values between the steps. */
    bool isOn() const noexcept { return load() >= 0.5f; }

    /** Decibels as a linear gain; -100 dB and below, and NaN, give 0. */
    float gain() const noexcept
    {
        const auto db = load();
        return db > -100.0f ? std::pow (10.0f, db * 0.05f) : 0.0f;
    }

    /** A choice's index within 0..the row's maximum: the nearest, halves to even (hosts may
        send values between the steps); NaN gives 0. */
    int index() const noexcept
    {
        const auto rounded = std::nearbyint (load());
        if (! (rounded >= 0.0f))
            return 0;
        return rounded >= (float) lastIndex ? lastIndex : (int) rounded;
    }

    /** The nearest whole number, halves to even, outside the choice's limits too; a value that
        is not finite gives 0. */
    int nearestWhole() const noexcept
    {
        const auto raw = load();
        if (! std::isfinite (raw))
            return 0;
        return (int) std::nearbyint (juce::jlimit (-1.0e6f, 1.0e6f, raw));
    }

private:
    const std::atomic<float>* value;
    float fallback;
    int lastIndex;
};
} // namespace orl
