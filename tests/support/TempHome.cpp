#include "support/TempHome.h"

#include <cstdlib>

namespace corvane::test
{
TempHome::TempHome()
{
    if (const char* h = std::getenv ("HOME"))
    {
        previous = h;
        hadPrevious = true;
    }
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getNonexistentChildFile ("corvane-home", "", false);
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

TempHome::~TempHome()
{
    if (hadPrevious)
        ::setenv ("HOME", previous.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");
    home.setReadOnly (false, true);
    home.deleteRecursively();
}

juce::File TempHome::presetFolder (const juce::String& product) const
{
    return home.getChildFile (".config/Corvane/Presets").getChildFile (product);
}
} // namespace corvane::test
