#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** An integer property of a saved state. Text is read like JUCE's integer reading (leading
    blanks, an optional minus sign, the leading digits; nothing readable gives 0), but
    saturates instead of overflowing, so a crafted number cannot wrap. Absent: fallback. */
int stateInt (const juce::var& value, int fallback);
} // namespace orl::presets
