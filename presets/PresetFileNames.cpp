#include "presets/PresetFileNames.h"

#include "presets/XmlCharacterReferences.h"

namespace orl::presets
{
namespace
{
/** Longest file name base in UTF-8 bytes. Linux allows 255 bytes per name, and the
    hidden temporary file adds a dot, "_temp", a hexadecimal number and the extension. */
constexpr size_t maxFileNameBytes = 200;

const juce::String& controlCharacters()
{
    static const juce::String chars = []
    {
        juce::String s;
        for (juce::juce_wchar c = 1; c < 32; ++c)
            s += juce::String::charToString (c);
        return s + juce::String::charToString ((juce::juce_wchar) 127);
    }();
    return chars;
}

bool isReservedDeviceName (const juce::String& s)
{
    static const juce::StringArray names { "CON", "PRN", "AUX", "NUL",
                                           "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9",
                                           "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9" };
    const auto stem = s.upToFirstOccurrenceOf (".", false, false).trim();
    return names.contains (stem, true);
}

juce::String limitUtf8Bytes (juce::String s, size_t maxBytes)
{
    while (s.getNumBytesAsUTF8() > maxBytes)
        s = s.dropLastCharacters (1);
    return s;
}
} // namespace

juce::String sanitiseField (const juce::String& text)
{
    auto s = withoutNonXmlCharacters (text).removeCharacters (controlCharacters()).trim();

    while (s.contains ("  "))
        s = s.replace ("  ", " ");

    return s.substring (0, maxFieldLength).trim();
}

juce::String safeFileName (const juce::String& presetName)
{
    auto s = juce::File::createLegalFileName (sanitiseField (presetName)).trim();
    s = limitUtf8Bytes (s, maxFileNameBytes);

    while (s.startsWith ("."))
        s = s.substring (1).trim();

    while (s.endsWith (".") || s.endsWith (" "))
        s = s.dropLastCharacters (1);

    // A leading "~" would make the dependency read folder/name as a home-folder path.
    if (isReservedDeviceName (s) || s.startsWith ("~"))
        s = "_" + s;

    return s.isEmpty() ? juce::String ("Preset") : s;
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    // File equality follows the platform: case-sensitive where names are.
    const auto name = file.getFileName();
    return folder != juce::File() && name.isNotEmpty() && name != "." && name != ".."
        && file.getParentDirectory() == folder;
}
} // namespace orl::presets
