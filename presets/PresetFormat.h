#pragma once

#include <juce_core/juce_core.h>

namespace orl::presets
{
/** The preset file format this code writes and the newest it reads. */
constexpr int presetFormatVersion = 1;

/** The suite's version, as the build gives it; written into preset files and saved states. */
inline constexpr const char* pluginVersion = CORVANE_PLUGIN_VERSION;

/** Largest preset file the reader opens: 160 MiB (that size itself is accepted). */
constexpr juce::int64 maxPresetFileBytes = 167772160;

/** Longest description and intended use a preset keeps, in characters. */
constexpr int maxDescriptionLength = 600;
constexpr int maxIntendedUseLength = 300;

/** Largest file embedded in an exported preset: 96 MiB. */
constexpr juce::int64 maxResourceFileBytes = 100663296;

/** Most embedded resources one import installs. No plug-in of the suite refers to more
    than a handful of files; the cap keeps a crafted file from writing thousands. */
constexpr int maxInstalledResources = 64;
} // namespace orl::presets
