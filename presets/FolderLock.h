#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** Holds an advisory lock on a folder for its lifetime, so that instances of the plug-in in
    other processes (or in this one) that change a file of that folder by reading, changing
    and writing it back take turns. Nothing is created: the lock sits on the folder itself.
    A folder that does not exist, or a lock that stays held by another instance for longer
    than a moment, leaves the holder without the lock rather than waiting for ever. */
class FolderLock
{
public:
    explicit FolderLock (const juce::File& folder);
    ~FolderLock();

    bool isLocked() const noexcept { return fd >= 0; }

private:
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (FolderLock)
};
} // namespace orl::presets
