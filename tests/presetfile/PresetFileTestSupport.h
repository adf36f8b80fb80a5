#pragma once

#include "presetfile/PresetTestProcessor.h"
#include "presets/PresetFile.h"

#include <juce_core/juce_core.h>

namespace corvane::test
{
inline void writeRaw (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

/** Every entry of the folder, hidden ones included, as sorted names. */
inline juce::StringArray entriesOf (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

inline juce::StringArray sorted (juce::StringArray names)
{
    names.sort (false);
    return names;
}

/** What a Wendal-like plug-in expects: its product id, the test processor, no "bypass". */
inline orl::presets::Expectation expectationFor (juce::AudioProcessor& processor)
{
    orl::presets::Expectation e;
    e.productId = "com.corvane.wendal";
    e.processor = &processor;
    e.acceptsParameter = [] (const juce::String& id)
    { return id != "bypass"; };
    return e;
}

/** A preset document around the given Info and Parameters contents. */
inline juce::String presetText (const juce::String& params,
                                const juce::String& info = "<Info name=\"Pad\" category=\"Wide\"/>",
                                const juce::String& root = "format=\"1\" product=\"com.corvane.wendal\"")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CorvanePreset " + root + ">\n  " + info
        + "\n  <Parameters>" + params + "</Parameters>\n</CorvanePreset>\n";
}
} // namespace corvane::test
