#pragma once

#include "presets/PresetRecords.h"

#include <vector>

namespace tessard
{
/** One factory row: mode index, the percent values, output in dB; auto gain always on. */
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category, int mode,
                                               float drive, float texture, float tone, float body, float dynamics,
                                               float mix, float outputDb, const juce::String& description,
                                               const juce::String& intendedUse);

/** The 40 factory presets; "Default" first. */
const std::vector<orl::presets::FactoryPreset>& factoryPresets();

/** Keeps "bypass" out of every preset and "oversampling" out of factory presets, and gives
    the category order. */
orl::presets::Hooks makeHooks();
} // namespace tessard
