#pragma once

#include "presets/PresetRecords.h"

#include <vector>

namespace wendal
{
/** One factory preset row: rate (Hz), depth (%), mix (%) and output (dB), in that order. */
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category,
                                               float rateHz, float depthPercent, float mixPercent, float outputDb,
                                               const juce::String& description, const juce::String& intendedUse);

/** Wendal's 32 factory presets; row n is host program n. Built on first use, never changed. */
const std::vector<orl::presets::FactoryPreset>& factoryPresets();

/** What Wendal gives the preset engine: only the order of its categories. */
orl::presets::Hooks presetHooks();
} // namespace wendal
