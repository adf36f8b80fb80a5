/*
 * Carries out what a user can do to preset files: save, save under another name, rename, delete,
 * import and export, each reporting its outcome as a PresetResult. Saving takes the live parameter
 * values, while rename, import and the export of a user preset work on data read back from a file.
 * The file is changed first; favourites, the current preset and the catalogue follow only once
 * that has worked. A rescan renews the catalogue, so fields needed afterwards are copied out of an
 * entry beforehand. New files never replace existing ones: a lost race leads to a rescan and
 * another try, up to maxNewFileAttempts.
 */
#include "presets/PresetManager.h"

#include "presets/PresetFile.h"
#include "presets/PresetResources.h"
#include "presets/SafeFileWrite.h"
#include "presets/XmlCharacterReferences.h"

namespace orl::presets
{
namespace
{
const juce::String presetExtension (".cvpreset");

/** How often a new preset file is tried under a fresh name when other instances keep taking
    the chosen one first. */
constexpr int maxNewFileAttempts = 16;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String nameTakenMessage (const juce::String& name)
{
    return "A user preset named " + quoted (name) + " already exists.";
}

/** The file name without its extension: the text before the last "." of the name. */
juce::String baseNameOf (const juce::File& file)
{
    // Only the last dot counts, so "Lead v1.2.cvpreset" gives "Lead v1.2". A name without a dot
    // comes back whole.
    const auto name = file.getFileName();
    const auto dot = name.lastIndexOfChar ('.');
    return dot < 0 ? name : name.substring (0, dot);
}
} // namespace

//==============================================================================
PresetResult PresetManager::save()
{
    // Works on a copy of the current preset's record. An empty key, meaning no preset to write
    // back to, is refused just like a factory preset.
    const auto record = currentPreset();
    if (record.key.isEmpty() || record.kind == PresetKind::factory)
        return PresetResult::failure (PresetStatus::readOnly, "Factory presets are read-only. Use Save As.");

    const auto* entry = findEntry (record.key);
    if (entry == nullptr)
        return PresetResult::failure (PresetStatus::notFound, "The preset file no longer exists. Use Save As.");

    // Copies, not references into the entry: writeUserPreset rescans the catalogue and still reads
    // the name and the file afterwards.
    const auto info = entry->info;
    const auto file = entry->file;
    return writeUserPreset (info, file);
}

// Writes the live state under the given name. A name already in the catalogue is replaced only
// with overwrite set, and then in that preset's own file, whatever the file is called; a free name
// gets a new file.
PresetResult PresetManager::saveAs (PresetInfo info, bool overwrite)
{
    // Cleaned before the look-up, so the name that is compared is the name that is stored.
    // Cleaning can also leave nothing, hence the empty checks come after it.
    info.name = sanitiseField (info.name);
    info.category = sanitiseField (info.category);
    info.description = withoutNonXmlCharacters (info.description).substring (0, maxDescriptionLength).trim();

    if (info.name.isEmpty())
        return PresetResult::failure (PresetStatus::invalid, "Enter a name.");
    if (info.category.isEmpty())
        info.category = "User";

    // Another instance may create the same file between the look-up and the write. A new
    // file therefore only takes a name that is still free; when it is not, the look-up runs
    // again on a fresh catalogue, which finds the other preset under that name (or a file of
    // another name in the way, and then the next free file name).
    for (int attempt = 1;; ++attempt)
    {
        const auto* existing = presetCatalogue.findUserByName (info.name);
        if (existing != nullptr)
        {
            if (! overwrite)
                return PresetResult::failure (PresetStatus::nameTaken, nameTakenMessage (info.name));
            const auto file = existing->file;
            return writeUserPreset (info, file);
        }

        // nameTaken from this call means that the file appeared after uniqueUserFile looked.
        // Success and every other failure end the loop at once, and the sixteenth nameTaken goes
        // back to the caller.
        auto result = writeUserPreset (info, uniqueUserFile (info.name, {}), true);
        if (result.status != PresetStatus::nameTaken || attempt == maxNewFileAttempts)
            return result;
        rescan();
    }
}

// Rewrites the preset with its new name and moves it to a matching file name where one is free.
// The data comes from the old file, so unsaved changes to the live parameters are not written. The
// old file is deleted only after the new one exists, so a failed write leaves the preset as it
// was.
PresetResult PresetManager::rename (const juce::String& key, const juce::String& newName)
{
    const auto* entry = findEntry (key);
    if (entry == nullptr)
        return PresetResult::failure (PresetStatus::notFound, "The preset no longer exists.");
    if (entry->kind == PresetKind::factory)
        return PresetResult::failure (PresetStatus::readOnly, "Factory presets cannot be renamed.");
    // Copied because the loop below may rescan while the old file is still needed.
    const auto oldFile = entry->file;

    const auto name = sanitiseField (newName);
    if (name.isEmpty())
        return PresetResult::failure (PresetStatus::invalid, "Enter a name.");

    // The preset's own entry is no clash, so a rename to the name it already has goes through. The
    // catalogue is read at each call, which lets the loop ask again after a rescan.
    const auto nameClashes = [this, &name, &key]
    {
        const auto* clash = presetCatalogue.findUserByName (name);
        return clash != nullptr && clash->key != key;
    };
    if (nameClashes())
        return PresetResult::failure (PresetStatus::nameTaken, nameTakenMessage (name));

    PresetData data;
    juce::String error;
    if (! loadPresetFile (oldFile, expectation(), data, error))
        return PresetResult::failure (PresetStatus::invalid, error);
    data.info.name = name;
    const auto text = presetToString (stampProduct (data));

    // A new file name is only taken while it is free, as in saveAs.
    juce::File target;
    for (int attempt = 1;; ++attempt)
    {
        // The old file is passed as the one to ignore, so its name counts as free. With "Pad
        // (2).cvpreset" renamed to "Pad" while "Pad.cvpreset" exists, the search reaches "Pad
        // (2).cvpreset", which is the old file, and the preset is rewritten in place.
        target = safeFileName (name) != baseNameOf (oldFile) ? uniqueUserFile (name, oldFile) : oldFile;
        if (target == oldFile)
        {
            // The preset's own file may be replaced; the write for new files would refuse it
            // because it exists.
            if (! writeTextFileSafely (target, text, error))
                return PresetResult::failure (PresetStatus::fileError, error);
            break;
        }

        const auto written = writeNewTextFileSafely (target, text, error);
        if (written == NewFileResult::written)
            break;
        if (written == NewFileResult::failed)
            return PresetResult::failure (PresetStatus::fileError, error);
        // Another instance took the file. It may hold a preset of the very name wanted here, so
        // the name is checked again before another file name is tried.
        rescan();
        if (attempt == maxNewFileAttempts || nameClashes())
            return PresetResult::failure (PresetStatus::nameTaken, nameTakenMessage (name));
    }

    // Paths compare as the platform does: on a case-sensitive file system "pad.cvpreset"
    // is a file of its own, and "Pad.cvpreset" must go.
    if (target != oldFile)
        oldFile.deleteFile();

    // The key is derived from the file, so a moved preset has a new one. Favourites and the
    // current preset must follow it, or they would point at a key that no longer exists.
    const auto newKey = keyForFile (target);
    moveFavourite (key, newKey);

    {
        // The lock covers only the change to current; saving the state and rescanning run after it
        // is released.
        const juce::ScopedLock sl (lock);
        if (current.key == key)
        {
            current.key = newKey;
            current.name = name;
        }
    }
    writePresetState();
    rescan();
    return PresetResult::ok (newKey);
}

PresetResult PresetManager::remove (const juce::String& key)
{
    const auto* entry = findEntry (key);
    if (entry == nullptr)
        return PresetResult::failure (PresetStatus::notFound, "The preset no longer exists.");
    if (entry->kind == PresetKind::factory)
        return PresetResult::failure (PresetStatus::readOnly, "Factory presets cannot be deleted.");

    const auto file = entry->file;
    // The folder check comes first and short-circuits, so a file outside the user folder is never
    // deleted. A failed delete returns before favourites or the current preset are touched.
    if (! isInsideFolder (file, userFolder) || ! file.deleteFile())
        return PresetResult::failure (PresetStatus::fileError, "Cannot delete " + file.getFullPathName());

    moveFavourite (key, {});

    {
        const juce::ScopedLock sl (lock);
        if (current.key == key)
            current = CurrentPreset();
    }
    writePresetState();
    rescan();
    return PresetResult::ok ({});
}

// Reads the source, installs its resources, writes a copy into the user folder and loads that
// copy. The source file itself is not changed.
PresetResult PresetManager::importPreset (const juce::File& source)
{
    PresetData data;
    juce::String error;
    if (! loadPresetFile (source, expectation(), data, error))
        return PresetResult::failure (PresetStatus::invalid, error);

    // Resources go in before the preset file, so a failure here leaves no preset that lacks them.
    if (! installResources (data, userFolder.getChildFile ("Resources"), error))
        return PresetResult::failure (PresetStatus::fileError, error);

    if (data.info.category.isEmpty())
        data.info.category = "User";

    // The name and file are chosen again when another instance took the file meanwhile.
    const auto requestedName = data.info.name;
    juce::File target;
    for (int attempt = 1;; ++attempt)
    {
        // Starts from the requested name each time; otherwise suffixes would pile up, as in "Pad
        // (2) (2)".
        data.info.name = requestedName;
        data.info.name = uniqueImportName (data);
        target = uniqueUserFile (data.info.name, {});

        const auto written = writeNewTextFileSafely (target, presetToString (stampProduct (data)), error);
        if (written == NewFileResult::written)
            break;
        if (written == NewFileResult::failed)
            return PresetResult::failure (PresetStatus::fileError, error);
        if (attempt == maxNewFileAttempts)
            return PresetResult::failure (PresetStatus::fileError, "Cannot write " + target.getFullPathName());
        rescan();
    }

    // The new file has to be in the catalogue before load can look it up by key. If loading fails,
    // the imported file stays in the user folder and the load's own result is returned.
    rescan();
    auto loaded = load (keyForFile (target));
    if (! loaded.succeeded())
        return loaded;

    auto text = "Imported " + quoted (data.info.name);
    if (loaded.message.isNotEmpty())
        text << ". " << loaded.message;
    return PresetResult::ok (loaded.key, text);
}

// The key may name a factory preset too, since presetDataFor builds its data from the built-in
// table.
PresetResult PresetManager::exportPreset (const juce::String& key, juce::File destination)
{
    PresetData data;
    juce::String error;
    if (! presetDataFor (key, data, error))
        return PresetResult::failure (PresetStatus::notFound, error);

    // An empty destination would resolve to a file in the root folder.
    if (destination.getFullPathName().isEmpty())
        return PresetResult::failure (PresetStatus::fileError, "Cannot write " + destination.getFullPathName());

    // Has to run before the data is turned into text below. Resources that could not be included
    // do not fail the export; they are only listed in the message.
    const auto notIncluded = buildResourcesForExport (data);

    // The extension is appended, never swapped for another one: "Lead v1.2" must not
    // become "Lead v1.cvpreset" and overwrite a file the user was never asked about.
    if (! destination.hasFileExtension (presetExtension))
        destination = destination.getSiblingFile (destination.getFileName() + presetExtension);

    if (! writeTextFileSafely (destination, presetToString (stampProduct (data)), error))
        return PresetResult::failure (PresetStatus::fileError, error);

    auto text = "Exported to " + destination.getFullPathName();
    if (! notIncluded.isEmpty())
        text << ". Not included (missing or too large): " << notIncluded.joinIntoString (", ");
    return PresetResult::ok (key, text);
}

//==============================================================================
PresetResult PresetManager::writeUserPreset (const PresetInfo& info, const juce::File& file, bool newFile)
{
    // The one gate for both kinds of save: nothing is written outside the user folder.
    if (! isInsideFolder (file, userFolder))
        return PresetResult::failure (PresetStatus::invalid, "Invalid preset location.");

    juce::String error;
    const auto text = presetToString (stampProduct (captureCurrent (info)));
    if (newFile)
    {
        // A file that turned up meanwhile is reported as nameTaken, which saveAs takes as its
        // signal to try again.
        const auto written = writeNewTextFileSafely (file, text, error);
        if (written == NewFileResult::alreadyExists)
            return PresetResult::failure (PresetStatus::nameTaken, nameTakenMessage (info.name));
        if (written == NewFileResult::failed)
            return PresetResult::failure (PresetStatus::fileError, error);
    }
    else if (! writeTextFileSafely (file, text, error))
    {
        return PresetResult::failure (PresetStatus::fileError, error);
    }

    // Reached only after a successful write, so a failed save leaves the current preset and its
    // baseline alone.
    rescan();
    setCurrentPreset (keyForFile (file), PresetKind::user, -1, info.name);
    captureBaseline();
    dropStash();
    return PresetResult::ok (keyForFile (file), "Saved " + quoted (info.name));
}

PresetData PresetManager::captureCurrent (const PresetInfo& info) const
{
    // Values are stored in each parameter's own units, not as 0 to 1: a linear range of 0 to 100
    // at 0.5 is stored as 50.
    PresetData data;
    data.info = info;
    for (auto* parameter : presetParameters (false))
        data.values[parameter->getParameterID()] = parameter->convertFrom0to1 (parameter->getValue());

    if (hooks.captureExtras)
        if (auto extras = hooks.captureExtras(); extras.isValid())
            data.extras = extras;
    return data;
}

bool PresetManager::presetDataFor (const juce::String& key, PresetData& out, juce::String& error)
{
    const auto* entry = findEntry (key);
    if (entry == nullptr)
    {
        error = "The preset no longer exists.";
        return false;
    }

    // A user preset is read from its file again, under the same expectations as an import, so
    // unsaved changes are not part of it.
    if (entry->kind == PresetKind::user)
        return loadPresetFile (entry->file, expectation(), out, error);

    const auto& preset = factoryPresets[(size_t) entry->factoryIndex];
    PresetData data;
    data.info = entry->info;
    data.info.author = "Corvane";
    for (auto* parameter : presetParameters (true))
        data.values[parameter->getParameterID()] = preset.valueFor (*parameter);
    out = std::move (data);
    return true;
}

// Takes the data by value and returns the stamped copy, so a file read from elsewhere is written
// with this build's product, version and format.
PresetData PresetManager::stampProduct (PresetData data) const
{
    data.product = productInfo.id;
    data.productName = productInfo.displayName;
    data.pluginVersion = pluginVersion;
    data.format = presetFormatVersion;
    return data;
}

// With "Pad" and "Pad (2)" taken, an import of "Pad" becomes "Pad (3)".
juce::String PresetManager::uniqueImportName (const PresetData& data)
{
    auto name = sanitiseField (data.info.name);
    if (name.isEmpty())
        name = "Imported";
    if (presetCatalogue.findUserByName (name) == nullptr)
        return name;

    // The base is cut back so the whole name stays within what the reader keeps of a name;
    // otherwise it would come back shortened and equal to another preset's.
    for (int n = 2;; ++n)
    {
        // The suffix " (2)" takes four characters, so the base keeps at most maxFieldLength - 4. A
        // blank left at the cut is trimmed so that two do not meet.
        const auto suffix = " (" + juce::String (n) + ")";
        const auto candidate = name.substring (0, maxFieldLength - suffix.length()).trimEnd() + suffix;
        if (presetCatalogue.findUserByName (candidate) == nullptr)
            return candidate;
    }
}

// An empty ignore matches no candidate, so every existing file is passed over. The result is only
// free at the time of the check, which is why callers use a write that refuses existing files.
juce::File PresetManager::uniqueUserFile (const juce::String& name, const juce::File& ignore) const
{
    const auto base = safeFileName (name);
    auto candidate = userFolder.getChildFile (base + presetExtension);

    // Compared as the platform compares paths: ignoring case on Linux would hand back
    // another preset's file and overwrite it.
    for (int n = 2; candidate.exists() && candidate != ignore; ++n)
        candidate = userFolder.getChildFile (base + " (" + juce::String (n) + ")" + presetExtension);
    return candidate;
}

Expectation PresetManager::expectation() const
{
    Expectation result;
    result.productId = productInfo.id;
    result.processor = &processor;
    // The filter is copied into the lambda, so this check does not refer back to the manager's
    // hooks.
    result.acceptsParameter = [filter = hooks.isPresetParameter] (const juce::String& id)
    { return filter (id, false); };
    result.validateExtras = hooks.validateExtras;
    return result;
}
} // namespace orl::presets
