#pragma once

#include "presets/PresetRecords.h"

#include <vector>

namespace threnby
{
/** One factory row, values in real units. division -1 means a free rate, stored as sync off with
    division "1/4"; a division stores sync on and that index. */
orl::presets::FactoryPreset makeFactoryPreset (const char* name, const char* category, int mode, float rateHz,
                                               int division, float depth, float shape, float swing,
                                               float phaseDeg, float width, float mix, float outputDb,
                                               const char* description, const char* intendedUse);

/** The 40 factory presets in program order; the first, "Default", holds the parameter defaults. */
const std::vector<orl::presets::FactoryPreset>& factoryPresets();

/** The order of the preset browser's categories. */
juce::StringArray presetCategoryOrder();
} // namespace threnby
