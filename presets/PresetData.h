#pragma once

#include "presets/PresetFormat.h"
#include "presets/PresetRecords.h"

#include <map>

namespace orl::presets
{
/** The in-memory form of one ".cvpreset" file. The two trees are handles: a copy of the
    record shares them. */
struct PresetData
{
    PresetInfo info;
    /** Parameter ID -> value in the parameter's real units (not normalised). */
    std::map<juce::String, float> values;
    juce::ValueTree extras { "Extras" };
    juce::ValueTree resources { "Resources" };
    juce::String product;
    juce::String productName;
    juce::String pluginVersion;
    int format = presetFormatVersion;
};
} // namespace orl::presets
