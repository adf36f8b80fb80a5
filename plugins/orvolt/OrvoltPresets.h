#pragma once

#include "presets/PresetRecords.h"

#include <vector>

namespace orvolt
{
/** One factory preset row: the voicing index and the nine sound parameters in real units. */
orl::presets::FactoryPreset makeFactoryPreset (const char* name, const char* category, int mode, float size,
                                               float decay, float darkness, float predelay, float diffusion,
                                               float width, float mix, float output, const char* description,
                                               const char* intendedUse);

/** The 32 factory presets in program order, built on first use. */
const std::vector<orl::presets::FactoryPreset>& factoryPresets();

/** What Orvolt gives the preset engine: only its category order. */
orl::presets::Hooks presetHooks();
} // namespace orvolt
