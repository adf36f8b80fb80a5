#include "presets/PresetManager.h"

#include "presets/StateValues.h"
#include "presets/XmlCharacterReferences.h"

#include <cmath>

namespace orl::presets
{
namespace
{
const juce::Identifier presetKeyProperty ("presetKey");
const juce::Identifier presetNameProperty ("presetName");
const juce::Identifier programProperty ("program");
const juce::Identifier baselineType ("PresetBaseline");
const juce::Identifier fingerprintProperty ("cvExtrasFingerprint");
} // namespace

void PresetManager::writePresetFields (juce::ValueTree& tree) const
{
    CurrentPreset record;
    std::optional<RestoredFields> restored;
    {
        const juce::ScopedLock sl (lock);
        record = current;
        restored = restoredFields;
    }

    // A key comes from a file name, which the folder may hold in any bytes: what the saved
    // state cannot carry is left out, or the whole state would be refused when read back.
    if (record.key.isEmpty() && restored.has_value())
    {
        tree.setProperty (presetKeyProperty, withoutNonXmlCharacters (restored->key), nullptr);
        tree.setProperty (presetNameProperty, withoutNonXmlCharacters (restored->name), nullptr);
        tree.setProperty (programProperty, restored->program, nullptr);
    }
    else
    {
        tree.setProperty (presetKeyProperty, withoutNonXmlCharacters (record.key), nullptr);
        tree.setProperty (presetNameProperty, withoutNonXmlCharacters (record.name), nullptr);
        tree.setProperty (programProperty,
                          record.kind == PresetKind::factory && record.factoryIndex >= 0 ? record.factoryIndex : -1,
                          nullptr);
    }

    // Every baseline goes, not only the first: a state may arrive with several, and the
    // one written below must be the only one a reopen can read.
    for (auto old = tree.getChildWithName (baselineType); old.isValid(); old = tree.getChildWithName (baselineType))
        tree.removeChild (old, nullptr);

    if (record.key.isNotEmpty() && ! record.baseline.empty())
    {
        juce::ValueTree baseline (baselineType);
        for (const auto& [id, value] : record.baseline)
            baseline.setProperty (id, (double) value, nullptr);
        baseline.setProperty (fingerprintProperty, record.extrasFingerprint, nullptr);
        tree.appendChild (baseline, nullptr);
    }
}

void PresetManager::writePresetState()
{
    // The live tree is the message thread's: the parameter state flushes parameter values
    // into it from its timer there, under a lock of its own that nothing else can take.
    // From any other thread (the host selecting a program) the write is handed over; the
    // saved state takes the fields from the record meanwhile (getStateInformation).
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager != nullptr && ! messageManager->isThisTheMessageThread())
    {
        liveTreeWriter.triggerAsyncUpdate();
        return;
    }

    // The record is copied inside the state lock, so when two threads change the current
    // preset the tree ends up holding the newer record, never an older one.
    const juce::ScopedLock stateGuard (stateLock);
    writePresetFields (apvts.state);
}

void PresetManager::restoreFromState()
{
    restoreFromState (apvts.state.createCopy());
}

void PresetManager::restoreFromState (const juce::ValueTree& tree)
{
    const juce::ScopedLock stateGuard (stateLock);

    CurrentPreset record;
    const auto key = tree.getProperty (presetKeyProperty).toString();
    const auto program = stateInt (tree.getProperty (programProperty), -1);
    const auto count = (int) factoryPresets.size();

    if (key.isNotEmpty())
    {
        record.key = key;
        record.name = tree.getProperty (presetNameProperty).toString();

        if (key.startsWith ("user:"))
        {
            record.kind = PresetKind::user;
        }
        else
        {
            record.kind = PresetKind::factory;
            record.factoryIndex = factoryIndexForKey (key);
            if (record.factoryIndex < 0)
                record = CurrentPreset();
        }

        const auto baseline = tree.getChildWithName (baselineType);
        if (record.key.isNotEmpty() && baseline.isValid())
        {
            for (int i = 0; i < baseline.getNumProperties(); ++i)
            {
                const auto id = baseline.getPropertyName (i);
                if (id == fingerprintProperty)
                    continue;
                // A value that is not a finite number is left out, so the preset shows
                // as modified instead of never.
                const auto value = (float) (double) baseline.getProperty (id);
                if (std::isfinite (value))
                    record.baseline[id.toString()] = value;
            }
            record.extrasFingerprint = baseline.getProperty (fingerprintProperty).toString();
        }
    }
    else if (program >= 0 && program < count)
    {
        const auto& preset = factoryPresets[(size_t) program];
        record.key = "factory:" + preset.name;
        record.name = preset.name;
        record.kind = PresetKind::factory;
        record.factoryIndex = program;
    }

    const auto factoryIndex = record.kind == PresetKind::factory ? record.factoryIndex : -1;
    std::optional<RestoredFields> unresolved;
    if (record.key.isEmpty())
        unresolved = RestoredFields { key, tree.getProperty (presetNameProperty).toString(), program };
    {
        const juce::ScopedLock sl (lock);
        current = std::move (record);
        restoredFields = std::move (unresolved);
    }

    currentProgram.exchange (factoryIndex >= 0 ? factoryIndex : juce::jlimit (0, juce::jmax (count - 1, 0), program));
    dropStash();

    // The live tree then holds the record as restored (a preset that no longer exists
    // cleared, unreadable baseline values left out), as a later save writes it.
    writePresetState();
}
} // namespace orl::presets
