#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orl::corv::detail
{
/** Picks the serif family from the installed family names: the preferred Windows faces first,
    then their Linux equivalents ("P052", Palatino-like; "Liberation Serif", Times-metric), each
    by exact name ignoring case and returned as installed; `defaultSerif` when none is there. */
juce::String chooseSerifFamily (const juce::StringArray& installedFamilies, const juce::String& defaultSerif);

/** The family that `serifFont` uses on this machine, chosen once per module. */
const juce::String& serifFamily();

/** The installed style of `family` that matches the style flags (its plain face may be called
    "Roman" or "Book" rather than "Regular"); empty when the family has no such face. */
juce::String styleNameFor (const juce::String& family, int styleFlags);
} // namespace orl::corv::detail
