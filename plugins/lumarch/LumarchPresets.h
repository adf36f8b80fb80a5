#pragma once

#include "presets/PresetRecords.h"

#include <vector>

namespace lumarch
{
/** One factory row. division -1 means a free time: stored as sync off with division "1/4". */
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category, int mode,
                                               float timeMs, int division, float feedback, float tone, float age,
                                               float wander, float width, float mix, float outputDb, bool pingPong,
                                               const juce::String& description, const juce::String& intendedUse);

/** The 40 factory presets in program order; row 0 holds the parameter defaults. */
const std::vector<orl::presets::FactoryPreset>& factoryPresets();

/** The order of the preset browser's categories. */
juce::StringArray presetCategoryOrder();
} // namespace lumarch
