/*
 * Checks the functions that turn free text into preset fields and file names, and the one that
 * decides whether a file lies directly in a folder. All are tested by tables of input and expected
 * result. Nothing is read from or written to disk, since the paths are plain juce::File values
 * that need not exist. One loop joins two functions, feeding the output of safeFileName to
 * isInsideFolder.
 */
#include "presets/PresetFileNames.h"

#include <gtest/gtest.h>

using namespace orl::presets;

namespace
{
// Builds strings from bare code points, because a C++ literal cannot name a lone surrogate or a
// value beyond Unicode.
juce::String chars (std::initializer_list<juce::juce_wchar> codePoints)
{
    juce::String s;
    for (auto c : codePoints)
        s += juce::String::charToString (c);
    return s;
}
} // namespace

TEST (PresetFileNames, SanitiseField)
{
    const auto seventy = juce::String::repeatedString ("x", 70);
    // The order of steps shows in the long rows. 63 blanks before "tail" shrink before the cut, or
    // just the "t" would be left. 63 letters, two blanks and "b" become 65 characters, are cut to
    // 64 and lose the blank at the end. The limit counts characters, so 64 four-byte ones are
    // kept.
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Warm\tPad  ", "WarmPad" },
        { "A  B   C", "A B C" },
        { seventy, seventy.substring (0, 64) },
        { "Line\r\nBreak", "LineBreak" },
        { chars ({ 0x7f, 'a', 0x1b, '[', '3', '1', 'm', 0x07 }), "a[31m" },
        { "  \t\n ", "" },
        { juce::String::repeatedString (" ", 63) + "tail", "tail" },
        { juce::String::repeatedString ("a", 63) + "  b", juce::String::repeatedString ("a", 63) }, // cut, then trimmed
        { juce::String::repeatedString (juce::String::charToString (0x1F600), 70), juce::String::repeatedString (juce::String::charToString (0x1F600), 64) },
        // What XML cannot hold: beyond Unicode, lone surrogates, U+FFFE and U+FFFF.
        { chars ({ 'P', 0x110000, 'a', 0xd800, 0xdfff, 'd', 0xfffe, 0xffff, 0x10ffff }), chars ({ 'P', 'a', 'd', 0x10ffff }) },
        { chars ({ 0x110000, ' ', ' ', 'x', ' ', 0xffff, ' ', 'y' }), "x y" },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ (sanitiseField (input), expected) << input;
}

TEST (PresetFileNames, SafeFileNameIsOneHarmlessComponent)
{
    // Separators are removed first and leading dots after that, so "../../etc/passwd" becomes
    // "....etcpasswd" and then "etcpasswd". Device names count in any case and before an
    // extension, but COM10 is not one. If nothing is left, the name is "Preset".
    const std::pair<juce::String, juce::String> cases[] = {
        { "Lead: Vox?", "Lead Vox" },
        { "..Pad..", "Pad" },
        { "con", "_con" },
        { "Com1.backup", "_Com1.backup" },
        { "LPT9", "_LPT9" },
        { "COM10", "COM10" },
        { "...", "Preset" },
        { "", "Preset" },
        { "../../etc/passwd", "etcpasswd" },
        { "/absolute/path", "absolutepath" },
        { "..\\..\\win", "win" },
        { ". .hidden", "hidden" },
        { "trailing. . .", "trailing" },
        { chars ({ 1, 2, 3 }), "Preset" },
        { "a\"#@,;:<>*^|?\\/b", "ab" },
        { "Glass Pad", "Glass Pad" },
        { "~", "_~" },
        { "~root", "_~root" },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ (safeFileName (input), expected) << input;

    // A name of 64 four-byte characters stays within what Linux allows for a file name,
    // with room for " (n)", the extension and the temporary file's additions.
    const auto wide = safeFileName (juce::String::repeatedString (juce::String::charToString (0x1F600), 64));
    // The input takes 64 * 4 = 256 bytes, so it has to be shortened although it is within the
    // limit of 64 characters.
    EXPECT_LE (wide.getNumBytesAsUTF8(), 200u);
    EXPECT_TRUE (wide.isNotEmpty());

    const juce::File folder ("/home/user/.config/Corvane/Presets/Wendal");
    for (const auto& input : { juce::String ("../x"), juce::String (".."), juce::String ("a/../../b"), juce::String ("~/x"), juce::String ("~"),
                               juce::String ("/"), juce::String (" . "), juce::String::repeatedString ("../", 40) })
    {
        const auto name = safeFileName (input);
        EXPECT_FALSE (name.startsWith (".")) << input;
        // JUCE takes a path starting with "~" as absolute, so getChildFile would leave the folder;
        // the added underscore prevents that.
        EXPECT_TRUE (isInsideFolder (folder.getChildFile (name + ".cvpreset"), folder)) << input;
    }
}

TEST (PresetFileNames, IsInsideFolderTakesDirectChildrenOnly)
{
    const juce::File folder ("/home/user/.config/Corvane/Presets/Wendal");
    // JUCE resolves ".." when the path is built, so "../Wendal/Pad.cvpreset" is back inside.
    // WendalX would pass a plain comparison of prefixes.
    const std::pair<juce::File, bool> cases[] = {
        { folder.getChildFile ("Pad.cvpreset"), true },
        { juce::File ("/home/user/.config/Corvane/Presets/Wendal/Pad.cvpreset"), true },
        { folder.getChildFile ("Sub/Pad.cvpreset"), false },
        { folder, false },
        { folder.getParentDirectory(), false },
        { folder.getChildFile ("../Pad.cvpreset"), false },
        { folder.getChildFile ("../Wendal/Pad.cvpreset"), true },
        { juce::File ("/home/user/.config/Corvane/Presets/wendal/Pad.cvpreset"), false }, // names are case-sensitive here
        { juce::File ("/home/user/.config/Corvane/Presets/WendalX/Pad.cvpreset"), false },
        { juce::File(), false },
    };
    for (const auto& [file, inside] : cases)
        EXPECT_EQ (isInsideFolder (file, folder), inside) << file.getFullPathName();

    // An empty folder contains nothing, so an unset preset folder cannot match.
    EXPECT_FALSE (isInsideFolder (folder.getChildFile ("Pad.cvpreset"), juce::File()));
}
