#pragma once

namespace orl::presets
{
class PresetManager;

/** What a processor offers its editor: the preset engine it owns. */
struct PresetHost
{
    virtual ~PresetHost() = default;
    virtual PresetManager* getPresetManager() = 0;
};
} // namespace orl::presets
