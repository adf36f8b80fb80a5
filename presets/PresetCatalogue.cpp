#include "presets/PresetManager.h"

#include "presets/FolderLock.h"
#include "presets/PresetFile.h"
#include "presets/SafeFileWrite.h"
#include "presets/SafeXmlParse.h"
#include "presets/XmlCharacterReferences.h"

#include <algorithm>

namespace orl::presets
{
void PresetManager::ensureScanned()
{
    if (! scanned)
        rescan();
}

void PresetManager::rescan()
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
        entry.key = "factory:" + preset.name;
        catalogue.push_back (std::move (entry));
    }

    std::vector<PresetEntry> users;
    const auto accepted = expectation();
    for (const auto& file : userFolder.findChildFiles (juce::File::findFiles, false, "*.cvpreset"))
    {
        // Hidden files are never presets: a save in progress (here or in another instance)
        // or one cut short by a crash leaves its temporary file under such a name.
        if (file.getFileName().startsWithChar ('.'))
            continue;

        PresetData data;
        juce::String ignored;
        if (! loadPresetFile (file, accepted, data, ignored))
            continue;

        PresetEntry entry;
        entry.kind = PresetKind::user;
        entry.factoryIndex = -1;
        entry.file = file;
        entry.info = data.info;
        entry.key = keyForFile (file);
        users.push_back (std::move (entry));
    }

    std::sort (users.begin(), users.end(), [] (const PresetEntry& a, const PresetEntry& b)
               { return a.info.name.compareNatural (b.info.name, false) < 0; });

    for (auto& entry : users)
        catalogue.push_back (std::move (entry));

    loadFavourites();
}

const std::vector<PresetEntry>& PresetManager::entries()
{
    ensureScanned();
    return catalogue;
}

const PresetEntry* PresetManager::findEntry (const juce::String& key)
{
    ensureScanned();
    for (const auto& entry : catalogue)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

int PresetManager::indexOf (const juce::String& key)
{
    ensureScanned();
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].key == key)
            return (int) i;
    return -1;
}

const PresetEntry* PresetManager::findUserByName (const juce::String& name)
{
    ensureScanned();
    for (const auto& entry : catalogue)
        if (entry.kind == PresetKind::user && entry.info.name.equalsIgnoreCase (name))
            return &entry;
    return nullptr;
}

bool PresetManager::isCurrentUserPreset() const
{
    const juce::ScopedLock sl (lock);
    return current.kind == PresetKind::user && current.key.isNotEmpty();
}

juce::StringArray PresetManager::categories()
{
    ensureScanned();

    juce::StringArray used;
    for (const auto& entry : catalogue)
        if (entry.info.category.isNotEmpty() && ! used.contains (entry.info.category))
            used.add (entry.info.category);

    juce::StringArray result;
    for (const auto& name : hooks.categoryOrder)
        if (used.contains (name) && ! result.contains (name))
            result.add (name);
    for (const auto& name : used)
        if (! result.contains (name))
            result.add (name);
    return result;
}

std::vector<int> PresetManager::filter (const juce::String& searchText, const juce::String& category, int tab)
{
    ensureScanned();

    // A quoted stretch stays one token, quotes included (the tokeniser keeps them).
    juce::StringArray tokens;
    tokens.addTokens (searchText.trim(), " ", "\"");
    tokens.removeEmptyStrings (false);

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
        const auto matches = std::all_of (tokens.begin(), tokens.end(), [&info] (const juce::String& token)
        {
            return info.name.containsIgnoreCase (token) || info.category.containsIgnoreCase (token)
                || info.description.containsIgnoreCase (token) || info.intendedUse.containsIgnoreCase (token)
                || info.author.containsIgnoreCase (token);
        });
        if (! matches)
            continue;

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
                      [] (const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<int> result;
    result.reserve (passed.size());
    for (const auto& item : passed)
        result.push_back (item.second);
    return result;
}

//==============================================================================
bool PresetManager::hasFavourite (const juce::String& key) const
{
    return favouriteKeys.count (key) != 0;
}

void PresetManager::addFavourite (const juce::String& key)
{
    favourites.add (key);
    favouriteKeys.insert (key);
}

void PresetManager::removeFavourite (const juce::String& key)
{
    favourites.removeString (key);
    favouriteKeys.erase (key);
}

bool PresetManager::isFavourite (const juce::String& key)
{
    ensureScanned();
    return hasFavourite (key);
}

const juce::StringArray& PresetManager::getFavourites()
{
    ensureScanned();
    return favourites;
}

void PresetManager::setFavourite (const juce::String& key, bool favourite)
{
    // The list must be read from disk before it is changed, or the write would drop it.
    ensureScanned();
    changeFavourites ([this, &key, favourite]
    {
        if (hasFavourite (key) == favourite)
            return false;

        if (favourite)
            addFavourite (key);
        else
            removeFavourite (key);
        return true;
    });
}

void PresetManager::changeFavourites (const std::function<bool()>& change)
{
    // Another instance on the same folder may have changed the file since this one read
    // it: the change is made to the list as the file holds it now, with the other instances
    // kept out until it is written. A file that is missing or cannot be read gives no list
    // to start from, so the one in memory is kept.
    const FolderLock folderLock (userFolder);
    juce::StringArray keys;
    if (readFavouritesFile (keys))
        setFavouriteKeys (keys);

    if (change())
        saveFavourites();
}

void PresetManager::loadFavourites()
{
    juce::StringArray keys;
    readFavouritesFile (keys);
    setFavouriteKeys (keys);
}

void PresetManager::setFavouriteKeys (const juce::StringArray& keys)
{
    favourites.clear();
    favouriteKeys.clear();
    for (const auto& key : keys)
        if (! hasFavourite (key))
            addFavourite (key);
}

bool PresetManager::readFavouritesFile (juce::StringArray& keys) const
{
    keys.clear();
    const auto file = userFolder.getChildFile ("favourites.xml");
    if (! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return false;

    // Parsed from text with the bounded reader: no DOCTYPE can make it open another file,
    // and no crafted file can stall it.
    // The read is bounded too, so a favourites file that is really a device or a huge file is
    // treated as damaged instead of read without end.
    juce::String text, ignored;
    if (readTextFileLimited (file, maxPresetFileBytes, text) != ReadResult::ok)
        return false;
    const auto root = parseXmlText (text, ignored);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("Favourites"))
        return false;

    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Favourite"))
            keys.add (child->getStringAttribute ("key"));
    return true;
}

void PresetManager::saveFavourites()
{
    juce::XmlElement root ("Favourites");
    root.setAttribute ("product", productInfo.id);
    // A key holds a file's name, which may carry what an XML file cannot.
    for (const auto& key : favourites)
        root.createNewChildElement ("Favourite")->setAttribute ("key", withoutNonXmlCharacters (key));

    juce::String error;
    if (! writeTextFileSafely (userFolder.getChildFile ("favourites.xml"), root.toString(), error))
        setLastMessage (error);
}
} // namespace orl::presets
