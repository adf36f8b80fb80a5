/*
 * Reads a file through POSIX calls in bounded chunks, checking the path first and then the opened
 * descriptor, and fills the caller's block only once the end was reached without error.
 */
#include "presets/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orl::presets
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

ReadResult readRegularFile (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    data.reset();
    if (! isRegularFile (file))
        return ReadResult::notRegular;

    // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer for ever.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return ReadResult::notRegular;

    struct stat info {};
    // The path may name something else since the first check, so the descriptor itself is tested.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        ::close (fd);
        return ReadResult::notRegular;
    }

    juce::MemoryOutputStream out;
    char buffer[65536];
    auto result = ReadResult::ok;

    for (juce::int64 total = 0;;)
    {
        // One byte past the limit is requested to tell a full file from a longer one: with
        // maxBytes 10 and 10 bytes read, this asks for 1, and getting it means tooLarge.
        const auto wanted = (size_t) juce::jmin ((juce::int64) sizeof (buffer), maxBytes + 1 - total);
        const auto got = ::read (fd, buffer, wanted);
        // A signal interrupted the call before any data arrived, so it is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            result = ReadResult::failed;
            break;
        }
        if (got == 0)
            break;

        out.write (buffer, (size_t) got);
        total += got;
        if (total > maxBytes)
        {
            result = ReadResult::tooLarge;
            break;
        }
    }

    ::close (fd);
    if (result == ReadResult::ok)
        data = out.getMemoryBlock();
    return result;
}
} // namespace orl::presets
