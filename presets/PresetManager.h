#pragma once

#include "presets/PresetRecords.h"

#include <atomic>

namespace orl::presets
{
/** The preset engine of one plug-in instance. */
class PresetManager
{
public:
    PresetManager (juce::AudioProcessor& processor,
                   juce::AudioProcessorValueTreeState& apvts,
                   ProductInfo product,
                   std::vector<FactoryPreset> factoryPresets,
                   Hooks hooks,
                   juce::File userFolder);
    ~PresetManager();

    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factoryPresets; }
    PresetResult loadFactoryPreset (int index);

private:
    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    ProductInfo product;
    std::vector<FactoryPreset> factoryPresets;
    Hooks hooks;
    juce::File userFolder;

public:
    std::atomic<int> currentProgram { 0 };
};
} // namespace orl::presets
