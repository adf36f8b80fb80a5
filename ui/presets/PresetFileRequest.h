#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace orl::corv
{
/** One question for a file from the preset browser's import or export. */
struct PresetFileRequest
{
    juce::String title;
    juce::File initialFile; // start folder (import) or proposed file (export)
    juce::String pattern;
    bool saving = false;
};

/** Answers a request, later, on the message thread: with the chosen file, or an empty
    juce::File when the user cancelled. */
using PresetFileChooser = std::function<void (const PresetFileRequest&, std::function<void (const juce::File&)> chosen)>;
} // namespace orl::corv
