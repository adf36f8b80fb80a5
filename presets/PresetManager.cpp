/*
 * Loads factory presets and user files into the processor's parameters, and tracks which preset is
 * current and whether it has been edited since. A load stashes unsaved edits, sets the parameters,
 * makes the preset current, then captures a baseline. That order matters: the stash check compares
 * live values with the old record, and the baseline is stored in the new one. Two locks split the
 * shared state, lock for the current record and editLock for the stash and last message, and hooks
 * and parameter changes run outside both.
 */
#include "presets/PresetManager.h"

#include "presets/PresetFile.h"

namespace orl::presets
{
namespace
{
juce::File defaultUserFolder (const ProductInfo& product)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Corvane")
        .getChildFile ("Presets")
        .getChildFile (product.name);
}

Hooks withDefaultFilter (Hooks hooks)
{
    if (! hooks.isPresetParameter)
        hooks.isPresetParameter = defaultPresetParameterFilter();
    return hooks;
}
} // namespace

// Members are initialised in the order the class declares them, which this list relies on: the
// folder default reads productInfo because productToUse has been moved from, and the catalogue
// needs the table, hooks and folder ready. expectation() runs before later members exist, so it
// must not read them.
PresetManager::PresetManager (juce::AudioProcessor& p,
                              juce::AudioProcessorValueTreeState& state,
                              juce::CriticalSection& lockForState,
                              ProductInfo productToUse,
                              std::vector<FactoryPreset> table,
                              Hooks presetHooks,
                              juce::File folder)
    : processor (p),
      apvts (state),
      productInfo (std::move (productToUse)),
      factoryPresets (std::move (table)),
      hooks (withDefaultFilter (std::move (presetHooks))),
      userFolder (folder.getFullPathName().isNotEmpty() ? folder : defaultUserFolder (productInfo)),
      presetCatalogue (factoryPresets, hooks.categoryOrder, userFolder, productInfo.id, expectation()),
      stateLock (lockForState)
{
    // Only the record is set here; the parameters stay untouched and the baseline stays empty, so
    // isModified compares with the table's values instead. An empty table leaves the key empty,
    // which counts as unmodified.
    if (! factoryPresets.empty())
        setCurrentPreset ("factory:" + factoryPresets.front().name, PresetKind::factory, 0,
                          factoryPresets.front().name);
}

PresetManager::~PresetManager() = default;

std::vector<juce::RangedAudioParameter*> PresetManager::presetParameters (bool forFactoryPreset) const
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (hooks.isPresetParameter (ranged->getParameterID(), forFactoryPreset))
                result.push_back (ranged);
    return result;
}

void PresetManager::setParameterTo (juce::RangedAudioParameter& parameter, float normalisedTarget)
{
    // An unchanged parameter gets no gesture, so a load does not report touches of controls that
    // did not move.
    if (std::abs (parameter.getValue() - normalisedTarget) <= 1.0e-6f)
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedTarget);
    parameter.endChangeGesture();
}

//==============================================================================
namespace
{
void tellHostProgramChanged (juce::AudioProcessor& processor)
{
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}
} // namespace

void PresetManager::ProgramChangeNotifier::handleAsyncUpdate()
{
    tellHostProgramChanged (processor);
}

PresetResult PresetManager::loadFactoryPreset (int index, ProgramNotice notice)
{
    if (index < 0 || index >= (int) factoryPresets.size())
        return PresetResult::failure (PresetStatus::notFound, "No such factory preset.");

    const auto& preset = factoryPresets[(size_t) index];

    // Must run before any parameter moves or the current record changes, because isModified
    // compares the two.
    stashUnsavedEdits();
    if (hooks.beforeApply)
        hooks.beforeApply();

    // Table values are in the parameter's own units, hence the conversion. A parameter the preset
    // does not list goes to its default rather than keeping the previous sound.
    for (auto* parameter : presetParameters (true))
        setParameterTo (*parameter, parameter->convertTo0to1 (preset.valueFor (*parameter)));

    const auto key = "factory:" + preset.name;
    setCurrentPreset (key, PresetKind::factory, index, preset.name);
    // Reads the values back from the parameters rather than the table, so a value the parameter
    // rounds on the way in does not count as an edit.
    captureBaseline();

    const auto notes = joinedLoadNotes();
    setLastMessage (notes);
    if (notice == ProgramNotice::deferred)
        programChangeNotifier.triggerAsyncUpdate();
    else
        tellHostProgramChanged (processor);
    return PresetResult::ok (key, notes);
}

PresetResult PresetManager::load (const juce::String& key)
{
    if (key.startsWith ("factory:"))
    {
        const auto index = factoryIndexForKey (key);
        if (index < 0)
            return PresetResult::failure (PresetStatus::notFound, "That factory preset no longer exists.");
        return loadFactoryPreset (index);
    }

    const auto* entry = findEntry (key);
    if (entry == nullptr)
        return PresetResult::failure (PresetStatus::notFound, "The preset file no longer exists.");

    const auto file = entry->file;
    PresetData data;
    juce::String error;
    // Reading comes before the stash and the first parameter change, so a bad file leaves the
    // sound, the current preset and the stash as they were.
    if (! loadPresetFile (file, expectation(), data, error))
    {
        setLastMessage (error);
        return PresetResult::failure (PresetStatus::invalid, error);
    }

    stashUnsavedEdits();
    apply (data);
    const auto userKey = keyForFile (file);
    setCurrentPreset (userKey, PresetKind::user, -1, data.info.name);
    captureBaseline();

    const auto notes = joinedLoadNotes();
    setLastMessage (notes);
    return PresetResult::ok (userKey, notes);
}

void PresetManager::apply (const PresetData& data)
{
    if (hooks.beforeApply)
        hooks.beforeApply();

    for (auto* parameter : presetParameters (false))
    {
        const auto found = data.values.find (parameter->getParameterID());
        // A parameter missing from the file, such as one added after it was saved, gets its
        // default, so the result does not depend on what was loaded before.
        const auto value = found != data.values.end()
            ? found->second
            : parameter->convertFrom0to1 (parameter->getDefaultValue());
        setParameterTo (*parameter, parameter->convertTo0to1 (value));
    }

    if (hooks.applyExtras)
        hooks.applyExtras (data.extras);
}

int PresetManager::factoryIndexForKey (const juce::String& key) const
{
    const juce::String prefix ("factory:");
    const auto at = key.indexOf (prefix);
    const auto name = at < 0 ? juce::String() : key.substring (at + prefix.length());

    // Names identify factory presets, so reordering the table keeps keys valid; of two equal names
    // the first is found, and a miss gives -1.
    for (size_t i = 0; i < factoryPresets.size(); ++i)
        if (factoryPresets[i].name == name)
            return (int) i;
    return -1;
}

//==============================================================================
void PresetManager::setCurrentPreset (const juce::String& key, int kind, int factoryIndex,
                                      const juce::String& name)
{
    {
        const juce::ScopedLock sl (lock);
        restoredFields.reset();
        current = CurrentPreset();
        current.key = key;
        current.name = name;
        current.kind = kind;
        current.factoryIndex = factoryIndex;
    }

    // A user preset has index -1 and leaves the host's program number alone.
    if (kind == PresetKind::factory && factoryIndex >= 0)
        currentProgram.exchange (factoryIndex);

    writePresetState();
}

void PresetManager::captureBaseline()
{
    // Works on a copy so that lock is not held while parameters and the fingerprint hook are
    // called.
    auto record = currentPreset();
    record.baseline.clear();
    for (auto* parameter : presetParameters (record.kind == PresetKind::factory))
        record.baseline[parameter->getParameterID()] = parameter->getValue();
    record.extrasFingerprint = extrasFingerprintNow();

    {
        const juce::ScopedLock sl (lock);
        current = std::move (record);
    }
    writePresetState();
}

// Has two references to compare with: the baseline, or, for a factory preset without one, the
// table. Values are normalised and may differ by 0.0001, so 0.5 moved to 0.50005 is unmodified and
// 0.5003 is modified.
bool PresetManager::isModified() const
{
    const auto record = currentPreset();
    if (record.key.isEmpty())
        return false;

    const auto factory = record.kind == PresetKind::factory;

    if (! factory || ! record.baseline.empty())
    {
        for (auto* parameter : presetParameters (factory))
        {
            const auto found = record.baseline.find (parameter->getParameterID());
            if (found == record.baseline.end())
                return true;
            if (std::abs (parameter->getValue() - found->second) > 1.0e-4f)
                return true;
        }

        // Loading a factory preset applies no extras, so a change in them does not mark one as
        // modified.
        if (! factory && hooks.extrasFingerprint)
            return hooks.extrasFingerprint() != record.extrasFingerprint;
        return false;
    }

    if (record.factoryIndex < 0 || record.factoryIndex >= (int) factoryPresets.size())
        return true;

    const auto& preset = factoryPresets[(size_t) record.factoryIndex];
    for (auto* parameter : presetParameters (true))
        if (std::abs (parameter->getValue() - parameter->convertTo0to1 (preset.valueFor (*parameter))) > 1.0e-4f)
            return true;
    return false;
}

//==============================================================================
void PresetManager::stashUnsavedEdits()
{
    const auto record = currentPreset();
    // With nothing edited an earlier stash is kept; otherwise the new one replaces it, as there is
    // a single slot.
    if (record.key.isEmpty() || ! isModified())
        return;

    Snapshot snapshot;
    snapshot.preset = record;
    // Takes the user-preset set even while a factory preset is current, and keeps normalised
    // values, unlike the real units in PresetData.
    for (auto* parameter : presetParameters (false))
        snapshot.values[parameter->getParameterID()] = parameter->getValue();
    if (hooks.captureExtras)
        snapshot.extras = hooks.captureExtras();

    const juce::ScopedLock sl (editLock);
    stashedEdits = std::move (snapshot);
}

void PresetManager::restoreUnsavedEdits()
{
    std::optional<Snapshot> snapshot;
    {
        const juce::ScopedLock sl (editLock);
        // Taking the stash out under the lock empties the slot, so a second call finds nothing and
        // returns.
        std::swap (snapshot, stashedEdits);
    }
    if (! snapshot.has_value())
        return;

    if (hooks.beforeApply)
        hooks.beforeApply();

    for (auto* parameter : presetParameters (false))
    {
        const auto found = snapshot->values.find (parameter->getParameterID());
        // A parameter without a stashed value stays as it is, whereas apply would reset it to the
        // default.
        if (found != snapshot->values.end())
            setParameterTo (*parameter, found->second);
    }

    if (hooks.applyExtras && snapshot->extras.isValid())
        hooks.applyExtras (snapshot->extras);

    {
        const juce::ScopedLock sl (lock);
        restoredFields.reset();
        // The record returns with its old baseline, so the restored values show as modified again.
        current = snapshot->preset;
    }
    writePresetState();
    setLastMessage ("Unsaved edits restored.");
}

bool PresetManager::hasUnsavedEdits() const
{
    const juce::ScopedLock sl (editLock);
    return stashedEdits.has_value();
}

void PresetManager::dropStash()
{
    const juce::ScopedLock sl (editLock);
    stashedEdits.reset();
}

bool PresetManager::isCurrentUserPreset() const
{
    const juce::ScopedLock sl (lock);
    return current.kind == PresetKind::user && current.key.isNotEmpty();
}

void PresetManager::setFavourite (const juce::String& key, bool favourite)
{
    if (const auto error = presetCatalogue.setFavourite (key, favourite); error.isNotEmpty())
        setLastMessage (error);
}

void PresetManager::moveFavourite (const juce::String& key, const juce::String& newKey)
{
    if (const auto error = presetCatalogue.moveFavourite (key, newKey); error.isNotEmpty())
        setLastMessage (error);
}

CurrentPreset PresetManager::currentPreset() const
{
    const juce::ScopedLock sl (lock);
    return current;
}

juce::String PresetManager::lastMessage() const
{
    const juce::ScopedLock sl (editLock);
    return message;
}

void PresetManager::setLastMessage (const juce::String& text)
{
    // An empty text clears the previous message, which is how a load without notes removes an old
    // error.
    const juce::ScopedLock sl (editLock);
    message = text;
}

juce::String PresetManager::joinedLoadNotes() const
{
    return hooks.loadNotes ? hooks.loadNotes().joinIntoString (" ") : juce::String();
}

juce::String PresetManager::extrasFingerprintNow() const
{
    return hooks.extrasFingerprint ? hooks.extrasFingerprint() : juce::String();
}
} // namespace orl::presets
