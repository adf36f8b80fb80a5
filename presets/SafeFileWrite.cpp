#include "presets/SafeFileWrite.h"

namespace orl::presets
{
namespace
{
enum class WriteFailure
{
    none,
    folder,
    write,
    replace
};

/** Writes the bytes into a hidden temporary file beside the target and moves it over the
    target in one rename. The temporary file is only used when every byte reached the disk:
    a short or failed write leaves the target as it was. */
WriteFailure writeThroughTemporary (const juce::File& target, const void* bytes, size_t numBytes,
                                    bool allowEmpty)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return WriteFailure::folder;

    if (numBytes == 0 && ! allowEmpty)
        return WriteFailure::write;

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile());
        if (out.failedToOpen())
            return WriteFailure::write;

        const bool written = numBytes == 0 || out.write (bytes, numBytes);
        out.flush();
        if (! written || out.getStatus().failed())
            return WriteFailure::write;
    }

    if (temp.getFile().getSize() != (juce::int64) numBytes)
        return WriteFailure::write;

    return temp.overwriteTargetFileWithTemporary() ? WriteFailure::none : WriteFailure::replace;
}
} // namespace

bool writeTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error)
{
    // UTF-8 without a byte-order mark, line ends LF only.
    const auto unixText = text.removeCharacters ("\r");

    switch (writeThroughTemporary (file, unixText.toRawUTF8(), unixText.getNumBytesAsUTF8(), true))
    {
        case WriteFailure::none:    return true;
        case WriteFailure::folder:  error = "Cannot create the folder " + file.getParentDirectory().getFullPathName(); return false;
        case WriteFailure::write:   error = "Cannot write " + file.getFullPathName(); return false;
        case WriteFailure::replace: error = "Cannot replace " + file.getFullPathName(); return false;
    }

    return false;
}

bool writeBinaryFileSafely (const juce::File& file, const juce::MemoryBlock& data, juce::String& error)
{
    switch (writeThroughTemporary (file, data.getData(), data.getSize(), false))
    {
        case WriteFailure::none:    return true;
        case WriteFailure::folder:  error = "Cannot create the folder " + file.getParentDirectory().getFullPathName(); return false;
        case WriteFailure::write:
        case WriteFailure::replace: error = "Cannot write " + file.getFullPathName(); return false;
    }

    return false;
}
} // namespace orl::presets
