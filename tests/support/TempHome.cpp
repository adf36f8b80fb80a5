/*
 * Swaps the process's HOME for a new folder and puts the old value back on destruction. The
 * environment is shared by the process, so lifetimes may nest but not overlap otherwise.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace corvane::test
{
TempHome::TempHome()
{
    if (const char* h = std::getenv ("HOME"))
    {
        previous = h;
        hadPrevious = true;
    }
    // mkdtemp: ctest runs test processes side by side, and each needs a home of its own.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("corvane-home-XXXXXX")
                       .getFullPathName()
                       .toStdString();
    // mkdtemp replaces the X's in place, so pattern must be writable and holds the real path only
    // after this call.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a temporary home folder");
    home = juce::File (pattern);
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TempHome::~TempHome()
{
    if (hadPrevious)
        ::setenv ("HOME", previous.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");
    // Write permission comes back first, as read-only folders would keep their contents from being
    // deleted.
    home.setReadOnly (false, true);
    home.deleteRecursively();
}

juce::File TempHome::presetFolder (const juce::String& product) const
{
    return home.getChildFile (".config/Corvane/Presets").getChildFile (product);
}
} // namespace corvane::test
