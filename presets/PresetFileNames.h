#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** Longest one-line text field (name, category, author), in characters. */
constexpr int maxFieldLength = 64;

/** Cleans a one-line text field (name, category, author): no control characters, nothing
    an XML file cannot hold, no runs of spaces, trimmed, at most 64 characters. */
juce::String sanitiseField (const juce::String& text);

/** The file name (without extension) under which a preset of that name is stored: a
    single legal path component, never empty, never starting with a dot. */
juce::String safeFileName (const juce::String& presetName);

/** True when the file is a direct child of the folder (a file in a subfolder is not). */
bool isInsideFolder (const juce::File& file, const juce::File& folder);
} // namespace orl::presets
