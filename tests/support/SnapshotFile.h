#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvane::test
{
/** Keeps a picture as a PNG in the build's snapshot folder, for a person to look at: `name`
    with ".png" added unless it ends so already. Returns the file. */
inline juce::File writeSnapshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (CORVANE_SNAPSHOT_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}
} // namespace corvane::test
