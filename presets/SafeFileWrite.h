#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** Writes UTF-8 text (no byte-order mark, LF line ends) through a hidden temporary file in
    the target's folder that then replaces the target in one step. A failure leaves the
    target as it was, removes the temporary file and the folders the write made, and sets
    error. */
bool writeTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error);

/** The same for binary content; empty data cannot be written. */
bool writeBinaryFileSafely (const juce::File& file, const juce::MemoryBlock& data, juce::String& error);

enum class NewFileResult
{
    written,
    alreadyExists, // nothing was written: a file of that name had appeared
    failed         // error says why
};

/** Writes text into a file that does not exist yet, as writeTextFileSafely does, except that
    an existing file is never replaced: when one of that name exists by the time the new file
    takes its name (another instance made it since the caller looked), nothing is written. */
NewFileResult writeNewTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error);
} // namespace orl::presets
