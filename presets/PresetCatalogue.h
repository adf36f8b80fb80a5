#pragma once

#include "presets/PresetRecords.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace orl::presets
{
/** "user:" followed by the file's name with its extension. */
juce::String keyForFile (const juce::File& file);

/** What one instance can pick: its factory presets in table order, then the valid user
    preset files of its folder sorted by name, with the look-ups, categories and filter of
    the preset bar and browser, and the favourites kept in the folder's "favourites.xml".
    Built on first use and rebuilt only by rescan. Message thread only. */
class PresetCatalogue
{
public:
    /** The table must outlive the catalogue; expectation decides which user files are
        listed. */
    PresetCatalogue (const std::vector<FactoryPreset>& factoryPresets, juce::StringArray categoryOrder,
                     juce::File userFolder, juce::String productId, Expectation expectation);

    void rescan();
    const std::vector<PresetEntry>& entries();
    const PresetEntry* findEntry (const juce::String& key);
    int indexOf (const juce::String& key);
    /** The first user preset of that name, ignoring case. */
    const PresetEntry* findUserByName (const juce::String& name);
    juce::StringArray categories();
    /** Entry indices that pass the search, category and tab (1 factory, 2 user,
        3 favourites, anything else all), in display order. */
    std::vector<int> filter (const juce::String& searchText, const juce::String& category, int tab);

    //==============================================================================
    bool isFavourite (const juce::String& key);
    const juce::StringArray& getFavourites();
    /** Returns the favourites writer's error when the file could not be written; the list in
        memory keeps the change. */
    juce::String setFavourite (const juce::String& key, bool favourite);
    /** After a user preset file was renamed (newKey) or deleted (newKey empty): its mark
        moves or goes. Returns the writer's error as setFavourite does. */
    juce::String moveFavourite (const juce::String& key, const juce::String& newKey);

private:
    void ensureScanned();

    bool hasFavourite (const juce::String& key) const;
    void addFavourite (const juce::String& key);
    void removeFavourite (const juce::String& key);
    void setFavouriteKeys (const juce::StringArray& keys);
    void loadFavourites();
    /** The keys the favourites file holds, in its order; false when it is missing, too
        large, unreadable or not a favourites document. */
    bool readFavouritesFile (juce::StringArray& keys) const;
    /** Re-reads the favourites file, applies change (which returns whether it changed the
        list) and writes the list back when it changed; returns the writer's error. */
    juce::String changeFavourites (const std::function<bool()>& change);
    juce::String saveFavourites();

    const std::vector<FactoryPreset>& factoryPresets;
    const juce::StringArray categoryOrder;
    const juce::File userFolder;
    const juce::String productId;
    const Expectation expectation;

    std::vector<PresetEntry> catalogue;
    bool scanned = false;
    juce::StringArray favourites;
    /** The same keys, for look-ups that stay constant-time with many favourites. */
    std::unordered_set<juce::String> favouriteKeys;

    JUCE_DECLARE_NON_COPYABLE (PresetCatalogue)
};
} // namespace orl::presets
