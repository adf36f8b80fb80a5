/*
 * Builds one list, factory rows first and user files after them, and answers look-ups by searching
 * it from the front. The queries scan on first use through ensureScanned, while rescan clears the
 * list and builds it again, favourites included. Pointers and indices handed out earlier therefore
 * hold only until the next rescan, and a key is what to keep across one.
 */
#include "presets/PresetCatalogue.h"

#include "presets/PresetFile.h"

#include <algorithm>

namespace orl::presets
{
juce::String keyForFile (const juce::File& file)
{
    // The key comes from the file name and not from the preset's name inside, so two files holding
    // the same name stay apart, and renaming a file changes its key.
    return "user:" + file.getFileName();
}

PresetCatalogue::PresetCatalogue (const std::vector<FactoryPreset>& table, juce::StringArray order, juce::File folder,
                                  juce::String product, Expectation accepted)
    : factoryPresets (table),
      categoryOrder (std::move (order)),
      userFolder (std::move (folder)),
      productId (std::move (product)),
      expectation (std::move (accepted))
{
}

void PresetCatalogue::ensureScanned()
{
    if (! scanned)
        rescan();
}

void PresetCatalogue::rescan()
{
    scanned = true;
    catalogue.clear();

    for (size_t i = 0; i < factoryPresets.size(); ++i)
    {
        const auto& preset = factoryPresets[i];
        PresetEntry entry;
        entry.kind = PresetKind::factory;
        entry.factoryIndex = (int) i;
        entry.info = { preset.name, preset.category, preset.description, preset.intendedUse, "Corvane" };
        // Built from the name and not the row number, so a favourite survives a reordering of the
        // table but not a new name.
        entry.key = "factory:" + preset.name;
        catalogue.push_back (std::move (entry));
    }

    std::vector<PresetEntry> users;
    for (const auto& file : userFolder.findChildFiles (juce::File::findFiles, false, "*.cvpreset"))
    {
        // Hidden files are never presets: a save in progress (here or in another instance)
        // or one cut short by a crash leaves its temporary file under such a name.
        if (file.getFileName().startsWithChar ('.'))
            continue;

        PresetData data;
        juce::String ignored;
        // A file that fails to load is left out and its message dropped, so one damaged preset
        // does not hide the others.
        if (! loadPresetFile (file, expectation, data, ignored))
            continue;

        PresetEntry entry;
        entry.kind = PresetKind::user;
        entry.factoryIndex = -1;
        entry.file = file;
        entry.info = data.info;
        entry.key = keyForFile (file);
        users.push_back (std::move (entry));
    }

    // Natural order compares digits as numbers and case is ignored: "Pad 2" comes before "pad 10".
    std::sort (users.begin(), users.end(), [] (const PresetEntry& a, const PresetEntry& b)
               { return a.info.name.compareNatural (b.info.name, false) < 0; });

    for (auto& entry : users)
        catalogue.push_back (std::move (entry));

    // The list in memory is replaced here too: with a missing or unreadable favourites file it
    // ends up empty.
    loadFavourites();
}

const std::vector<PresetEntry>& PresetCatalogue::entries()
{
    ensureScanned();
    return catalogue;
}

const PresetEntry* PresetCatalogue::findEntry (const juce::String& key)
{
    ensureScanned();
    for (const auto& entry : catalogue)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

int PresetCatalogue::indexOf (const juce::String& key)
{
    ensureScanned();
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].key == key)
            return (int) i;
    return -1;
}

const PresetEntry* PresetCatalogue::findUserByName (const juce::String& name)
{
    ensureScanned();
    for (const auto& entry : catalogue)
        if (entry.kind == PresetKind::user && entry.info.name.equalsIgnoreCase (name))
            return &entry;
    return nullptr;
}

juce::StringArray PresetCatalogue::categories()
{
    ensureScanned();

    juce::StringArray used;
    for (const auto& entry : catalogue)
        if (entry.info.category.isNotEmpty() && ! used.contains (entry.info.category))
            used.add (entry.info.category);

    // Categories in use come first in the given order, then the remaining ones as the catalogue
    // meets them: order A, B, C with C, X, A in use gives A, C, X.
    juce::StringArray result;
    for (const auto& name : categoryOrder)
        if (used.contains (name) && ! result.contains (name))
            result.add (name);
    for (const auto& name : used)
        if (! result.contains (name))
            result.add (name);
    return result;
}

std::vector<int> PresetCatalogue::filter (const juce::String& searchText, const juce::String& category, int tab)
{
    ensureScanned();

    // A quoted stretch stays one token, quotes included (the tokeniser keeps them).
    juce::StringArray tokens;
    tokens.addTokens (searchText.trim(), " ", "\"");
    tokens.removeEmptyStrings (false);

    // Taken from the whole catalogue and not from the matches, so a search does not change the
    // order of the categories.
    const auto order = categories();

    std::vector<std::pair<juce::int64, int>> passed;
    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const auto& entry = catalogue[i];
        const auto isUser = entry.kind == PresetKind::user;

        if ((tab == 1 && isUser) || (tab == 2 && ! isUser) || (tab == 3 && ! hasFavourite (entry.key)))
            continue;
        if (category.isNotEmpty() && entry.info.category != category)
            continue;

        const auto& info = entry.info;
        // Every token must be found, but each may be found in a different field. An empty search
        // has no tokens and lets every entry through.
        const auto matches = std::all_of (tokens.begin(), tokens.end(), [&info] (const juce::String& token)
                                          { return info.name.containsIgnoreCase (token) || info.category.containsIgnoreCase (token)
                                                || info.description.containsIgnoreCase (token) || info.intendedUse.containsIgnoreCase (token)
                                                || info.author.containsIgnoreCase (token); });
        if (! matches)
            continue;

        // Factory row 0 leads with -1. Other factory presets sort by category and then by row:
        // position 2, row 7 gives 2007. Only an empty category has no position and falls into the
        // 999 band. User presets start at 1000000 and keep their catalogue order. The bands stay
        // apart as long as row numbers are below 1000.
        juce::int64 sortKey;
        if (isUser)
            sortKey = (juce::int64) i + 1000000;
        else if (entry.factoryIndex == 0)
            sortKey = -1;
        else
        {
            const auto position = order.indexOf (info.category);
            sortKey = (juce::int64) (position < 0 ? 999 : position) * 1000 + entry.factoryIndex;
        }
        passed.emplace_back (sortKey, (int) i);
    }

    std::stable_sort (passed.begin(), passed.end(),
                      [] (const auto& a, const auto& b)
                      { return a.first < b.first; });

    std::vector<int> result;
    result.reserve (passed.size());
    for (const auto& item : passed)
        result.push_back (item.second);
    return result;
}

} // namespace orl::presets
