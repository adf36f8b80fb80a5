#pragma once

#include "presets/PresetData.h"
#include "presets/PresetFileNames.h"
#include "presets/PresetFormat.h"
#include "presets/SafeXmlParse.h"

#include <memory>

namespace orl::presets
{
/** The "CorvanePreset" document of a record, in the record's format. */
std::unique_ptr<juce::XmlElement> presetToXml (const PresetData& data);

/** The text every writer of preset files stores (before its CRs are removed on write). */
juce::String presetToString (const PresetData& data);

/** Reads and checks a preset file. On failure sets error to a message for the user and
    leaves out untouched; on success replaces out. */
bool loadPresetFile (const juce::File& file, const Expectation& expectation,
                     PresetData& out, juce::String& error);

/** The checks on a parsed document; out is replaced only on success. */
bool parsePreset (const juce::XmlElement& xml, const Expectation& expectation,
                  PresetData& out, juce::String& error);
} // namespace orl::presets
