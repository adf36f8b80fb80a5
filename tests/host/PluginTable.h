#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <vector>

namespace corvane::host
{
/** A host-visible text of a parameter at a normalised value. */
struct TextCase
{
    float normalised;
    const char* text;
};

/** What typing a text into the host gives, as a normalised value. */
struct ParseCase
{
    const char* text;
    float normalised;
};

/** One plug-in parameter as a host must see it, in host order. */
struct ParameterRow
{
    const char* id;
    const char* name;
    const char* label;
    const char* defaultText;         // the text at the default value
    std::vector<TextCase> texts;
    std::vector<ParseCase> parses;
};

/** What the editor checks need of a module's editor: its size and one knob to automate and drag. */
struct EditorRow
{
    int width = 0, height = 0;       // editor pixels at a host scale of 1; 0: the generic editor
    const char* knobId = nullptr;    // a continuous parameter with a knob; null: no knob checks
    int knobX = 0, knobY = 0;        // the centre of that knob's face, in editor pixels
};

/** One plug-in module: every conformance check runs against each row. */
struct PluginRow
{
    const char* target;              // the CMake target, e.g. "Wendal"
    const char* name;                // host-visible name, e.g. "Corvane Wendal"
    int latencySamples;              // at the defaults, 48 kHz
    double tailSeconds;              // at the defaults
    std::vector<ParameterRow> parameters;
    int numPrograms;
    std::vector<std::pair<int, const char*>> programNames; // a few programs and their names
    EditorRow editor {};
};

inline void PrintTo (const PluginRow& row, std::ostream* os) { *os << row.target; }

/** One row per plug-in. A new plug-in joins every conformance check by adding its row. */
const std::vector<PluginRow>& pluginTable();
} // namespace corvane::host
