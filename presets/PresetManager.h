#pragma once

#include "presets/PresetCatalogue.h"
#include "presets/PresetData.h"
#include "presets/PresetRecords.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace orl::presets
{
/** The preset engine of one plug-in instance: factory presets (the host's programs), user
    preset files, the current preset with its baseline and modified state, unsaved edits,
    and its catalogue with the favourites.

    Everything runs on the message thread except loadFactoryPreset (the host selecting a
    program) and restoreFromState (the host restoring a state), which run on whatever thread
    the host uses, and the lock-free read of currentProgram. */
class PresetManager
{
public:
    /** `stateLock` is the lock the processor holds around its own reads and writes of the
        live state tree (the host's state calls), which the engine's writes to it take too. */
    PresetManager (juce::AudioProcessor& processor,
                   juce::AudioProcessorValueTreeState& apvts,
                   juce::CriticalSection& stateLock,
                   ProductInfo product,
                   std::vector<FactoryPreset> factoryPresets,
                   Hooks hooks,
                   juce::File userFolder);
    ~PresetManager();

    const ProductInfo& product() const noexcept { return productInfo; }
    const std::vector<FactoryPreset>& getFactoryPresets() const noexcept { return factoryPresets; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }

    /** The processor's ranged parameters, in its order, that presets store for the case. */
    std::vector<juce::RangedAudioParameter*> presetParameters (bool forFactoryPreset) const;

    //==============================================================================
    // Loading and tracking
    /** When a factory load tells the host that the program changed: at once, or on the
        message thread once the current call has returned. A change the host made itself
        takes the second, because a host may wait inside its call for the answer to it. */
    enum class ProgramNotice
    {
        immediate,
        deferred
    };

    PresetResult loadFactoryPreset (int index, ProgramNotice notice = ProgramNotice::immediate);
    PresetResult load (const juce::String& key);
    bool isModified() const;

    void restoreUnsavedEdits();
    bool hasUnsavedEdits() const;

    CurrentPreset currentPreset() const;
    juce::String lastMessage() const;

    //==============================================================================
    // Saved state: the current-preset fields in the parameter state tree
    /** Puts the current-preset fields into the given tree (a copy about to be saved). */
    void writePresetFields (juce::ValueTree& tree) const;
    /** Rebuilds the current-preset record from the tree the host has just restored. */
    void restoreFromState();
    /** The same from a copy of that tree, which the caller's thread may read freely. */
    void restoreFromState (const juce::ValueTree& state);

    //==============================================================================
    // Catalogue and favourites (message thread), as the preset bar and browser use them
    PresetCatalogue& catalogue() noexcept { return presetCatalogue; }
    void rescan() { presetCatalogue.rescan(); }
    const std::vector<PresetEntry>& entries() { return presetCatalogue.entries(); }
    const PresetEntry* findEntry (const juce::String& key) { return presetCatalogue.findEntry (key); }
    int indexOf (const juce::String& key) { return presetCatalogue.indexOf (key); }
    juce::StringArray categories() { return presetCatalogue.categories(); }
    /** Entry indices that pass the search, category and tab (1 factory, 2 user,
        3 favourites, anything else all), in display order. */
    std::vector<int> filter (const juce::String& searchText, const juce::String& category, int tab)
    {
        return presetCatalogue.filter (searchText, category, tab);
    }
    bool isFavourite (const juce::String& key) { return presetCatalogue.isFavourite (key); }
    /** A failed write of the favourites file leaves its message in lastMessage. */
    void setFavourite (const juce::String& key, bool favourite);
    bool isCurrentUserPreset() const;

    //==============================================================================
    // User preset operations (message thread)
    PresetResult save();
    PresetResult saveAs (PresetInfo info, bool overwrite);
    PresetResult rename (const juce::String& key, const juce::String& newName);
    PresetResult remove (const juce::String& key);
    PresetResult importPreset (const juce::File& source);
    PresetResult exportPreset (const juce::String& key, juce::File destination);

    /** What a preset file must match to be read by this instance. */
    Expectation expectation() const;

    /** The host's program number; read without any lock. */
    std::atomic<int> currentProgram { 0 };

private:
    friend struct PresetManagerTestAccess;

    /** Sets the parameters (and extras) of a preset file's record. */
    void apply (const PresetData& data);
    int factoryIndexForKey (const juce::String& key) const;
    void setCurrentPreset (const juce::String& key, int kind, int factoryIndex, const juce::String& name);
    void captureBaseline();
    void stashUnsavedEdits();
    /** Puts the current-preset fields into the live tree: at once on the message thread,
        soon after on it when called from another thread. */
    void writePresetState();

    /** newFile: the file must not exist yet; when another instance has made it since the
        look-up, nothing is written and the result is nameTaken. */
    PresetResult writeUserPreset (const PresetInfo& info, const juce::File& file, bool newFile = false);
    PresetData captureCurrent (const PresetInfo& info) const;
    bool presetDataFor (const juce::String& key, PresetData& out, juce::String& error);
    PresetData stampProduct (PresetData data) const;
    juce::String uniqueImportName (const PresetData& data);
    juce::File uniqueUserFile (const juce::String& name, const juce::File& ignore) const;
    /** Keeps the favourites file in step after a user preset was renamed or deleted. */
    void moveFavourite (const juce::String& key, const juce::String& newKey);

    void setLastMessage (const juce::String& text);
    void dropStash();
    juce::String joinedLoadNotes() const;
    juce::String extrasFingerprintNow() const;
    /** Moves a parameter to a normalised target inside one change gesture, unless it is
        there already (within 1e-6). */
    static void setParameterTo (juce::RangedAudioParameter& parameter, float normalisedTarget);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    ProductInfo productInfo;
    std::vector<FactoryPreset> factoryPresets;
    Hooks hooks;
    juce::File userFolder;
    PresetCatalogue presetCatalogue;

    mutable juce::CriticalSection lock; // guards current and restoredFields
    CurrentPreset current;

    /** The preset fields of a restored state that made no preset current (a factory preset
        the table no longer has, a program outside it), as they were read. Saved back in
        place of the empty record until a preset is made current, so that every reopen
        goes the way the first restore went. */
    struct RestoredFields
    {
        juce::String key, name;
        int program = -1;
    };
    std::optional<RestoredFields> restoredFields;

    // The stash and the last message are written on the host's thread too (program
    // changes, state restores), so they have a lock of their own.
    mutable juce::CriticalSection editLock;
    std::optional<Snapshot> stashedEdits;
    juce::String message;

    // Keeps writes to the live state tree apart from the host's state calls.
    juce::CriticalSection& stateLock;

    /** Carries writePresetState over to the message thread. */
    struct LiveTreeWriter : juce::AsyncUpdater
    {
        explicit LiveTreeWriter (PresetManager& m) : manager (m) {}
        void handleAsyncUpdate() override { manager.writePresetState(); }
        PresetManager& manager;
    };
    LiveTreeWriter liveTreeWriter { *this };

    /** Tells the host of a program change it made itself, after its call has returned. */
    struct ProgramChangeNotifier : juce::AsyncUpdater
    {
        explicit ProgramChangeNotifier (juce::AudioProcessor& p) : processor (p) {}
        void handleAsyncUpdate() override;
        juce::AudioProcessor& processor;
    };
    ProgramChangeNotifier programChangeNotifier { processor };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace orl::presets
