/*
 * Converts a stored property to an int, clamped to the int range whether it arrives as a number or
 * as text.
 */
#include "presets/StateValues.h"

#include <cmath>
#include <limits>

namespace orl::presets
{
int stateInt (const juce::var& value, int fallback)
{
    constexpr auto lowest = (juce::int64) std::numeric_limits<int>::min();
    constexpr auto highest = (juce::int64) std::numeric_limits<int>::max();

    if (value.isVoid() || value.isUndefined())
        return fallback;

    if (! value.isString())
    {
        const auto number = (double) value;
        if (! std::isfinite (number))
            return 0;
        return (int) juce::jlimit ((double) lowest, (double) highest, number);
    }

    auto text = value.toString().getCharPointer().findEndOfWhitespace();
    const auto negative = *text == '-';
    if (negative)
        ++text;

    juce::int64 magnitude = 0;
    // The cap is one above the largest int so that -2147483648 stays reachable: "9999999999" stops
    // at 2147483648, then clamps to 2147483647, or to -2147483648 after a minus sign.
    for (auto c = *text; c >= '0' && c <= '9'; c = *++text)
        magnitude = juce::jmin (highest + 1, magnitude * 10 + (c - '0'));

    return (int) juce::jlimit (lowest, highest, negative ? -magnitude : magnitude);
}
} // namespace orl::presets
