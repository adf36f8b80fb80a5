#include "core/ProcessorBase.h"

#include "core/SavedState.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "presets/ValueTreeFromXml.h"

namespace orl
{
namespace
{
const juce::Identifier stateVersionProperty ("orlStateVersion");
const juce::Identifier pluginVersionProperty ("orlPluginVersion");
} // namespace

void ProcessorBase::migrateState (juce::ValueTree&, int) {}

void ProcessorBase::getStateInformation (juce::MemoryBlock& destData)
{
    juce::ValueTree state;
    {
        const juce::ScopedLock sl (stateLock);
        state = apvts.copyState();
    }

    // The preset fields come from the preset engine's record rather than the live tree: a
    // program change on the host's thread reaches the live tree only later, on the message
    // thread.
    if (presetManager != nullptr)
        presetManager->writePresetFields (state);

    state.setProperty (stateVersionProperty, stateVersion, nullptr);
    state.setProperty (pluginVersionProperty, presets::pluginVersion, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ProcessorBase::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);
    // Compared by hand: hasTagName asserts on a match that differs in case.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // Rebuilt under the state type, so a root saved in another case is stored as ours.
    juce::ValueTree state (apvts.state.getType());
    state.copyPropertiesAndChildrenFrom (presets::valueTreeFromXml (*xml), nullptr);

    const auto savedVersion = stateInt (state.getProperty (stateVersionProperty), 0);
    if (savedVersion < stateVersion)
        migrateState (state, savedVersion);

    settleParameterValues (state, *this);
    keepParametersOnTheirElements (state);

    // Read back from a copy: once installed, the tree belongs to the message thread.
    const auto restored = state.createCopy();

    {
        const juce::ScopedLock sl (stateLock);
        apvts.replaceState (state);
        if (presetManager != nullptr)
            presetManager->restoreFromState (restored);
    }

    // A program the host selected before this restore may still reach it as the plug-in's
    // own edits, after the restore: the restored values follow them.
    if (presetManager != nullptr && programSelectedSinceRestore.exchange (false))
    {
        std::vector<std::pair<juce::RangedAudioParameter*, float>> values;
        for (auto* parameter : presetManager->presetParameters (true))
            values.emplace_back (parameter, parameter->getValue());
        restoredValuesNotice.schedule (std::move (values));
    }
}
} // namespace orl
