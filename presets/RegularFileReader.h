#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** Whether the path names a regular file, following links; false for folders, pipes,
    sockets and devices, whose opening or reading could block or never end. */
bool isRegularFile (const juce::File& file);

enum class ReadResult
{
    ok,
    notRegular, // missing, a folder, a pipe or a device, or it could not be opened
    tooLarge,   // more than maxBytes were available
    failed      // a read error
};

/** Reads a whole regular file into data, at most maxBytes + 1 bytes whatever size it
    claims. The file is opened without blocking and checked on the open descriptor, so a
    pipe put in place of the file (before or after the check) is never waited on. */
ReadResult readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data);
} // namespace orl::presets
