#include "presets/PresetManager.h"

namespace orl::presets
{
PresetManager::PresetManager (juce::AudioProcessor& p,
                              juce::AudioProcessorValueTreeState& state,
                              ProductInfo productInfo,
                              std::vector<FactoryPreset> table,
                              Hooks presetHooks,
                              juce::File folder)
    : processor (p), apvts (state), product (std::move (productInfo)),
      factoryPresets (std::move (table)), hooks (std::move (presetHooks)), userFolder (std::move (folder))
{
}

PresetManager::~PresetManager() = default;

PresetResult PresetManager::loadFactoryPreset (int index)
{
    if (index < 0 || index >= (int) factoryPresets.size())
        return PresetResult::failure (PresetStatus::notFound, "No such factory preset.");
    currentProgram.exchange (index);
    return PresetResult::ok ("factory:" + factoryPresets[(size_t) index].name);
}
} // namespace orl::presets
