#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** Writes UTF-8 text (no byte-order mark, LF line ends) through a hidden temporary file in
    the target's folder that then replaces the target in one step. A failure leaves the
    target as it was, removes the temporary file and sets error. */
bool writeTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error);

/** The same for binary content; empty data cannot be written. */
bool writeBinaryFileSafely (const juce::File& file, const juce::MemoryBlock& data, juce::String& error);
} // namespace orl::presets
