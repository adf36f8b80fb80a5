#include "core/ProcessorBase.h"

#include "core/SavedState.h"
#include "presets/PresetManager.h"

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
        // The preset fields are already in the live tree; the lock keeps the preset
        // engine from rewriting them half way through the copy.
        const juce::ScopedLock sl (stateLock);
        state = apvts.copyState();
    }

    state.setProperty (stateVersionProperty, stateVersion, nullptr);
    state.setProperty (pluginVersionProperty, "1.0.0", nullptr);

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
    state.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);

    const auto savedVersion = stateInt (state.getProperty (stateVersionProperty), 0);
    if (savedVersion < stateVersion)
        migrateState (state, savedVersion);

    replaceUnreadableParameterValues (state, *this);

    const juce::ScopedLock sl (stateLock);
    apvts.replaceState (state);
    if (presetManager != nullptr)
        presetManager->restoreFromState();
}
} // namespace orl
