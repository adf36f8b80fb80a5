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

/** The step that gives a new file its name only while the name is free: renameat2 with
    RENAME_NOREPLACE, answering 0, or -1 with errno set. Where it answers EINVAL, ENOSYS or
    ENOTSUP (a file system without that kind of rename) a link takes its place. Tests point
    it elsewhere to stand in for such a file system; nothing else changes it. */
using RenameNoReplaceCall = int (*) (const char* from, const char* to);
extern RenameNoReplaceCall renameNoReplace;
} // namespace orl::presets
