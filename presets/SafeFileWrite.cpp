#include "presets/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace orl::presets
{
namespace
{
int renameNoReplaceAt (const char* from, const char* to)
{
    return ::renameat2 (AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
} // namespace

RenameNoReplaceCall renameNoReplace = renameNoReplaceAt;

namespace
{
enum class WriteFailure
{
    none,
    folder,
    write,
    replace,
    exists
};

/** Creates the folder and whichever of its parents are missing, listing those it made,
    outermost first. A folder that exists once its creation failed is no failure: another
    process may have made it at the same moment. */
bool createFolders (const juce::File& folder, std::vector<juce::File>& made)
{
    std::vector<juce::File> missing;
    for (auto f = folder; ! f.isDirectory(); f = f.getParentDirectory())
    {
        if (f.getFullPathName().isEmpty() || f.getParentDirectory() == f)
            return false;
        missing.push_back (f);
    }

    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        if (::mkdir (it->getFullPathName().toRawUTF8(), 0777) == 0)
            made.push_back (*it);
        else if (! it->isDirectory())
            return false;
    }
    return true;
}

/** Removes the folders that a failed write made, innermost first. One that is no longer
    empty (another process has written into it meanwhile) stays. */
void removeFolders (const std::vector<juce::File>& made)
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ::rmdir (it->getFullPathName().toRawUTF8());
}

/** Gives the finished temporary file the target's name unless a file of that name exists. */
WriteFailure moveWithoutReplacing (const juce::File& temp, const juce::File& target)
{
    const auto from = temp.getFullPathName();
    const auto to = target.getFullPathName();

    if (renameNoReplace (from.toRawUTF8(), to.toRawUTF8()) == 0)
        return WriteFailure::none;
    if (errno == EEXIST)
        return WriteFailure::exists;

    // A file system without that kind of rename: a link takes only a free name. The
    // temporary file's own name goes with the temporary file.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
    {
        if (::link (from.toRawUTF8(), to.toRawUTF8()) == 0)
            return WriteFailure::none;
        if (errno == EEXIST)
            return WriteFailure::exists;
    }
    return WriteFailure::write;
}

/** Writes the bytes into a hidden temporary file beside the target and moves it to the
    target's name in one step. The temporary file is only used when every byte reached the
    disk: a short or failed write leaves the target as it was. */
WriteFailure writeIntoFolder (const juce::File& target, const void* bytes, size_t numBytes, bool replaceExisting)
{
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

    if (! replaceExisting)
        return moveWithoutReplacing (temp.getFile(), target);
    return temp.overwriteTargetFileWithTemporary() ? WriteFailure::none : WriteFailure::replace;
}

WriteFailure writeThroughTemporary (const juce::File& target, const void* bytes, size_t numBytes,
                                    bool allowEmpty, bool replaceExisting)
{
    std::vector<juce::File> made;
    if (! createFolders (target.getParentDirectory(), made))
    {
        removeFolders (made);
        return WriteFailure::folder;
    }

    const auto result = numBytes == 0 && ! allowEmpty ? WriteFailure::write
                                                      : writeIntoFolder (target, bytes, numBytes, replaceExisting);
    if (result != WriteFailure::none)
        removeFolders (made);
    return result;
}

juce::String folderError (const juce::File& file)
{
    return "Cannot create the folder " + file.getParentDirectory().getFullPathName();
}

juce::String writeError (const juce::File& file)
{
    return "Cannot write " + file.getFullPathName();
}

WriteFailure writeText (const juce::File& file, const juce::String& text, bool replaceExisting)
{
    // UTF-8 without a byte-order mark, line ends LF only.
    const auto unixText = text.removeCharacters ("\r");
    return writeThroughTemporary (file, unixText.toRawUTF8(), unixText.getNumBytesAsUTF8(), true, replaceExisting);
}
} // namespace

bool writeTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error)
{
    switch (writeText (file, text, true))
    {
        case WriteFailure::none: return true;
        case WriteFailure::folder: error = folderError (file); return false;
        case WriteFailure::write:
        case WriteFailure::exists: error = writeError (file); return false;
        case WriteFailure::replace: error = "Cannot replace " + file.getFullPathName(); return false;
    }

    return false;
}

bool writeBinaryFileSafely (const juce::File& file, const juce::MemoryBlock& data, juce::String& error)
{
    switch (writeThroughTemporary (file, data.getData(), data.getSize(), false, true))
    {
        case WriteFailure::none: return true;
        case WriteFailure::folder: error = folderError (file); return false;
        case WriteFailure::write:
        case WriteFailure::exists:
        case WriteFailure::replace: error = writeError (file); return false;
    }

    return false;
}

NewFileResult writeNewTextFileSafely (const juce::File& file, const juce::String& text, juce::String& error)
{
    switch (writeText (file, text, false))
    {
        case WriteFailure::none: return NewFileResult::written;
        case WriteFailure::exists: return NewFileResult::alreadyExists;
        case WriteFailure::folder: error = folderError (file); return NewFileResult::failed;
        case WriteFailure::write:
        case WriteFailure::replace: error = writeError (file); return NewFileResult::failed;
    }

    return NewFileResult::failed;
}
} // namespace orl::presets
