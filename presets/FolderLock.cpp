#include "presets/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orl::presets
{
namespace
{
/** Longest wait for another instance's change of the folder's files. */
constexpr juce::uint32 maxLockWaitMs = 2000;
} // namespace

FolderLock::FolderLock (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (path.isEmpty())
        return;

    fd = ::open (path.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;

    const auto giveUpAt = juce::Time::getMillisecondCounter() + maxLockWaitMs;
    while (::flock (fd, LOCK_EX | LOCK_NB) != 0)
    {
        if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() >= giveUpAt)
        {
            ::close (fd);
            fd = -1;
            return;
        }
        juce::Thread::sleep (1);
    }
}

FolderLock::~FolderLock()
{
    if (fd >= 0)
        ::close (fd); // closing the descriptor releases the lock
}
} // namespace orl::presets
