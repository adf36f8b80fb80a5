/*
 * Supplies small building blocks of the preset engine: a factory preset's value for a parameter,
 * the default parameter filter, and ok or failure results.
 */
#include "presets/PresetRecords.h"

namespace orl::presets
{
float FactoryPreset::valueFor (const juce::RangedAudioParameter& parameter) const
{
    const auto id = parameter.getParameterID();
    for (const auto& [paramId, value] : values)
        if (paramId == id)
            return value;

    // Unlisted parameters take their default, converted to real units like the listed values.
    return parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue()));
}

std::function<bool (const juce::String&, bool)> defaultPresetParameterFilter()
{
    return [] (const juce::String& id, bool)
    { return id != "bypass"; };
}

PresetResult PresetResult::ok (const juce::String& key, const juce::String& message)
{
    return { PresetStatus::ok, message, key };
}

PresetResult PresetResult::failure (int status, const juce::String& message)
{
    return { status, message, {} };
}
} // namespace orl::presets
