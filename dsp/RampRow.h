#pragma once

#include <algorithm>

namespace orl::dsp
{
/** The next n values of a juce::SmoothedValue into row: its target n times when it is at rest,
    which is what getNextValue would give, without a test per sample. */
template <typename Ramp>
void fillRampRow (Ramp& ramp, float* row, int n) noexcept
{
    if (! ramp.isSmoothing())
    {
        std::fill (row, row + n, ramp.getTargetValue());
        return;
    }
    for (int k = 0; k < n; ++k)
        row[k] = ramp.getNextValue();
}
} // namespace orl::dsp
