#include "presets/PresetCatalogue.h"

#include "presets/FolderLock.h"
#include "presets/PresetFormat.h"
#include "presets/SafeFileWrite.h"
#include "presets/SafeXmlParse.h"
#include "presets/XmlCharacterReferences.h"

namespace orl::presets
{
bool PresetCatalogue::hasFavourite (const juce::String& key) const
{
    return favouriteKeys.count (key) != 0;
}

void PresetCatalogue::addFavourite (const juce::String& key)
{
    favourites.add (key);
    favouriteKeys.insert (key);
}

void PresetCatalogue::removeFavourite (const juce::String& key)
{
    favourites.removeString (key);
    favouriteKeys.erase (key);
}

bool PresetCatalogue::isFavourite (const juce::String& key)
{
    ensureScanned();
    return hasFavourite (key);
}

const juce::StringArray& PresetCatalogue::getFavourites()
{
    ensureScanned();
    return favourites;
}

juce::String PresetCatalogue::setFavourite (const juce::String& key, bool favourite)
{
    // The list must be read from disk before it is changed, or the write would drop it.
    ensureScanned();
    return changeFavourites ([this, &key, favourite]
                             {
        if (hasFavourite (key) == favourite)
            return false;

        if (favourite)
            addFavourite (key);
        else
            removeFavourite (key);
        return true; });
}

juce::String PresetCatalogue::moveFavourite (const juce::String& key, const juce::String& newKey)
{
    return changeFavourites ([this, &key, &newKey]
                             {
        if (! hasFavourite (key))
            return false;
        removeFavourite (key);
        if (newKey.isNotEmpty() && ! hasFavourite (newKey))
            addFavourite (newKey);
        return true; });
}

juce::String PresetCatalogue::changeFavourites (const std::function<bool()>& change)
{
    // Another instance on the same folder may have changed the file since this one read
    // it: the change is made to the list as the file holds it now, with the other instances
    // kept out until it is written. A file that is missing or cannot be read gives no list
    // to start from, so the one in memory is kept.
    const FolderLock folderLock (userFolder);
    juce::StringArray keys;
    if (readFavouritesFile (keys))
        setFavouriteKeys (keys);

    return change() ? saveFavourites() : juce::String();
}

void PresetCatalogue::loadFavourites()
{
    juce::StringArray keys;
    readFavouritesFile (keys);
    setFavouriteKeys (keys);
}

void PresetCatalogue::setFavouriteKeys (const juce::StringArray& keys)
{
    favourites.clear();
    favouriteKeys.clear();
    for (const auto& key : keys)
        if (! hasFavourite (key))
            addFavourite (key);
}

bool PresetCatalogue::readFavouritesFile (juce::StringArray& keys) const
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

juce::String PresetCatalogue::saveFavourites()
{
    juce::XmlElement root ("Favourites");
    root.setAttribute ("product", productId);
    // A key holds a file's name, which may carry what an XML file cannot.
    for (const auto& key : favourites)
        root.createNewChildElement ("Favourite")->setAttribute ("key", withoutNonXmlCharacters (key));

    juce::String error;
    writeTextFileSafely (userFolder.getChildFile ("favourites.xml"), root.toString(), error);
    return error;
}
} // namespace orl::presets
