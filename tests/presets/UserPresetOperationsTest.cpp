/*
 * Checks what saving, renaming, deleting, importing and exporting presets do to the files, the
 * favourites, the current preset and the returned result. The UserPresets fixture starts a
 * processor on three factory presets with its user folder in a fresh home; the tests call its
 * manager and then look into the folder themselves through presetFilesIn and readPreset, so the
 * manager's view and the disk are both compared. The derived fixture swaps the global rename call
 * for one that refuses, which sends new files down the path that uses links. Failures are provoked
 * with folders in place of files, files in place of folders, overlong paths and unreadable
 * sources.
 */
#include "PresetTestSupport.h"
#include "presets/SafeFileWrite.h"
#include "support/TempHome.h"

#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane::test;
using orl::presets::PresetInfo;
using orl::presets::PresetKind;
using orl::presets::PresetResult;
using orl::presets::PresetStatus;

namespace orl::presets
{
/** The writer behind save and save as refuses a file outside the user folder, which neither
    can choose; the refusal is reached directly. */
struct PresetManagerTestAccess
{
    static PresetResult writeUserPreset (PresetManager& manager, const PresetInfo& info, const juce::File& file)
    {
        return manager.writeUserPreset (info, file);
    }
};
} // namespace orl::presets

namespace
{
PresetInfo named (const juce::String& name, const juce::String& category = {}, const juce::String& description = {})
{
    PresetInfo info;
    info.name = name;
    info.category = category;
    info.description = description;
    return info;
}

// Lists folders and hidden files too, one level deep, so a leftover temporary file or a stray
// folder shows up in a comparison. The order ignores case, which puts "favourites.xml" before
// "Keep.cvpreset". A folder that does not exist gives an empty list.
juce::StringArray presetFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (true);
    return names;
}

// A file that does not load fails the test but does not stop it, and the caller goes on with
// whatever the loader left in data. ASSERT_TRUE is no option here, as it needs a function that
// returns void.
orl::presets::PresetData readPreset (orl::presets::PresetManager& manager, const juce::File& file)
{
    orl::presets::PresetData data;
    juce::String error;
    EXPECT_TRUE (orl::presets::loadPresetFile (file, manager.expectation(), data, error)) << error;
    return data;
}

struct UserPresets : ::testing::Test
{
    UserPresets()
    {
        // The three presets have the keys "factory:Preset 0" to "factory:Preset 2", and the counts
        // of entries in the tests start from these three.
        processor.startPresets (PresetProcessor::table (3));
        folder = manager().getUserFolder();
    }

    orl::presets::PresetManager& manager() { return processor.presets(); }

    // Built before the processor and destroyed after it, so the processor never outlives the home
    // folder that its user folder lies in.
    TempHome home;
    PresetProcessor processor;
    juce::File folder;
};

/** The user folder on a file system that refuses RENAME_NOREPLACE (EINVAL), as some network
    and FUSE file systems do, so every new file takes its name by link. When set, inTheWay
    runs once at the next refusal, as another instance writing that name just before this
    one does. */
struct UserPresetsWithoutRenameNoReplace : UserPresets
{
    UserPresetsWithoutRenameNoReplace()
    {
        // The counter and the hook are static and so outlast a single test; both are reset before
        // refuse can be called.
        refusals = 0;
        inTheWay = {};
        orl::presets::renameNoReplace = refuse;
    }

    ~UserPresetsWithoutRenameNoReplace() override
    {
        // The rename call is global: left in place, refuse would also serve the tests that run
        // after this one.
        orl::presets::renameNoReplace = previous;
        inTheWay = {};
    }

    // Stands in for the real call and runs without a fixture object, which is why what it counts
    // and calls is static as well. The target's path is all it passes on.
    static int refuse (const char*, const char* to)
    {
        ++refusals;
        // The exchange empties inTheWay before the call, so a second attempt under another name
        // finds its way clear. Without that, an import that moves on from "Bass" to "Bass (2)"
        // would find each new name taken too.
        if (auto other = std::exchange (inTheWay, {}))
            other (juce::File (juce::CharPointer_UTF8 (to)));
        // Set last, because the file work done by the hook above may change errno, and the caller
        // has to see EINVAL.
        errno = EINVAL;
        return -1;
    }

    static inline int refusals = 0;
    static inline std::function<void (const juce::File&)> inTheWay;
    // Takes the real call in its initialiser, which runs before the constructor's body installs
    // refuse.
    const orl::presets::RenameNoReplaceCall previous = orl::presets::renameNoReplace;
};
} // namespace

TEST_F (UserPresets, refusalsGiveTheirStatusAndMessage)
{
    setReal (processor, "mix", 64.0f);
    ASSERT_TRUE (manager().saveAs (named ("Pad"), false).succeeded());
    ASSERT_TRUE (manager().saveAs (named ("Lead"), false).succeeded());
    // The current preset is now a factory one, and the edit of mix below makes it modified. A
    // refused call that loads something, takes a new baseline or changes the current preset would
    // therefore show.
    manager().loadFactoryPreset (1);
    setReal (processor, "mix", 20.0f);

    const auto notAPreset = home.folder().getChildFile ("notes.cvpreset");
    notAPreset.replaceWithText ("<Notes/>");
    // The product id decides: the message expected below names Corvane Tester, which is this
    // processor's own product name too.
    const auto foreign = writePresetFile (home.folder().getChildFile ("foreign.cvpreset"), "com.corvane.other", "Foreign",
                                          { { "mix", 1.0f } });
    // The folder "out" does not exist, so a refused export that made it anyway would appear in the
    // listing of the home folder.
    const auto exportTarget = home.folder().getChildFile ("out/Exported.cvpreset");

    const struct
    {
        const char* what;
        // Wrapped in a function so that the call runs inside the loop, after the listings of both
        // folders have been taken.
        std::function<PresetResult()> call;
        int status;
        // The expected texts show how names and keys are matched. A typed name is trimmed and
        // compared without regard to case, so "  lead " meets "Lead", and the message quotes it
        // trimmed but in the typed spelling. Keys are matched exactly: "user:pad.cvpreset" does
        // not find Pad.
        juce::String message;
    } cases[] = {
        { "save a factory preset", [&]
          { return manager().save(); }, PresetStatus::readOnly, "Factory presets are read-only. Use Save As." },
        { "save as without a name", [&]
          { return manager().saveAs (named (" \t\n "), false); }, PresetStatus::invalid, "Enter a name." },
        { "save as a taken name", [&]
          { return manager().saveAs (named ("  lead "), false); }, PresetStatus::nameTaken,
          "A user preset named \"lead\" already exists." },
        { "rename a factory preset", [&]
          { return manager().rename ("factory:Preset 1", "X"); }, PresetStatus::readOnly,
          "Factory presets cannot be renamed." },
        { "rename a missing preset", [&]
          { return manager().rename ("user:Nope.cvpreset", "X"); }, PresetStatus::notFound,
          "The preset no longer exists." },
        { "rename to nothing", [&]
          { return manager().rename ("user:Pad.cvpreset", "   "); }, PresetStatus::invalid, "Enter a name." },
        { "rename to a taken name", [&]
          { return manager().rename ("user:Pad.cvpreset", "LEAD"); }, PresetStatus::nameTaken,
          "A user preset named \"LEAD\" already exists." },
        { "delete a factory preset", [&]
          { return manager().remove ("factory:Preset 0"); }, PresetStatus::readOnly,
          "Factory presets cannot be deleted." },
        { "delete a missing preset", [&]
          { return manager().remove ("user:pad.cvpreset"); }, PresetStatus::notFound,
          "The preset no longer exists." },
        { "export a missing preset", [&]
          { return manager().exportPreset ("factory:Preset 9", exportTarget); },
          PresetStatus::notFound, "The preset no longer exists." },
        { "import a folder", [&]
          { return manager().importPreset (folder); }, PresetStatus::invalid,
          "File not found: " + folder.getFullPathName() },
        { "import a missing file", [&]
          { return manager().importPreset (home.folder().getChildFile ("none.cvpreset")); },
          PresetStatus::invalid, "File not found: " + home.folder().getChildFile ("none.cvpreset").getFullPathName() },
        { "import a file that is no preset", [&]
          { return manager().importPreset (notAPreset); }, PresetStatus::invalid,
          "Not a Corvane preset." },
        { "import another product's preset", [&]
          { return manager().importPreset (foreign); }, PresetStatus::invalid,
          "This preset belongs to Corvane Tester, not this plugin." },
        { "write outside the user folder", [&]
          { return orl::presets::PresetManagerTestAccess::writeUserPreset (manager(), named ("Out"), home.folder().getChildFile ("Out.cvpreset")); },
          PresetStatus::invalid, "Invalid preset location." },
        { "write into a subfolder", [&]
          { return orl::presets::PresetManagerTestAccess::writeUserPreset (manager(), named ("Sub"), folder.getChildFile ("sub/Sub.cvpreset")); },
          PresetStatus::invalid, "Invalid preset location." },
    };

    // Both listings are taken once, before the first case, so something left behind by one case
    // also fails those after it; the first failure names the culprit.
    const auto files = presetFilesIn (folder);
    const auto outside = presetFilesIn (home.folder());
    for (const auto& c : cases)
    {
        const auto result = c.call();
        EXPECT_EQ (result.status, c.status) << c.what;
        EXPECT_EQ (result.message, c.message) << c.what;
        // An empty key goes with each refusal, so a caller cannot take it for a preset that was
        // written.
        EXPECT_EQ (result.key, "") << c.what;
        EXPECT_EQ (manager().currentPreset().key, "factory:Preset 1") << c.what;
        EXPECT_TRUE (manager().isModified()) << c.what;
        EXPECT_EQ (presetFilesIn (folder), files) << c.what;
        EXPECT_EQ (presetFilesIn (home.folder()), outside) << c.what;
        // Three factory presets, Pad and Lead.
        EXPECT_EQ (manager().entries().size(), 5u) << c.what;
    }
}

TEST_F (UserPresets, saveAsCleansNamesAndSaveRewrites)
{
    manager().loadFactoryPreset (2);
    setReal (processor, "mix", 71.0f);
    // Loads over an edited preset, which puts the edit of mix aside: hasUnsavedEdits tells of
    // that, while isModified compares the settings with the current preset.
    manager().loadFactoryPreset (1);
    ASSERT_TRUE (manager().hasUnsavedEdits());
    setReal (processor, "tone", 0.75f);

    // One call for three rules: the name loses its outer spaces, a blank category becomes "User",
    // and the description is cut from 700 characters to 600.
    const auto saved = manager().saveAs (named ("  Lead ", " ", juce::String::repeatedString ("d", 700) + "  "), false);
    EXPECT_EQ (saved.status, PresetStatus::ok);
    EXPECT_EQ (saved.message, "Saved \"Lead\"");
    EXPECT_EQ (saved.key, "user:Lead.cvpreset");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "Lead.cvpreset" }));
    // Saving settles both states: the edits put aside earlier are dropped, and the saved settings
    // are the new baseline.
    EXPECT_FALSE (manager().hasUnsavedEdits());
    EXPECT_FALSE (manager().isModified());
    const auto current = manager().currentPreset();
    EXPECT_EQ (current.key, "user:Lead.cvpreset");
    EXPECT_EQ (current.kind, PresetKind::user);
    EXPECT_EQ (current.name, "Lead");
    // One value for each of depth, mix, output and tone.
    EXPECT_EQ (current.baseline.size(), 4u);

    auto data = readPreset (manager(), folder.getChildFile ("Lead.cvpreset"));
    EXPECT_EQ (data.info.category, "User");
    EXPECT_EQ (data.info.description, juce::String::repeatedString ("d", 600));
    EXPECT_EQ (data.product, "com.corvane.tester");
    EXPECT_EQ (data.productName, "Corvane Tester");
    EXPECT_EQ (data.pluginVersion, "1.0.0");
    // mix is 11 from Preset 1 and tone is the edit; depth and output are defaults. The 71 set on
    // Preset 2 must not turn up here.
    EXPECT_EQ (data.values, (std::map<juce::String, float> { { "depth", 30.0f }, { "mix", 11.0f }, { "output", 0.0f }, { "tone", 0.75f } }));

    // Overwriting keeps the file and takes the new spelling.
    setReal (processor, "mix", 90.0f);
    // With overwriting allowed, "lead" meets the existing "Lead" despite its case. The key and the
    // file name stay as they were, and the name inside the file changes.
    const auto overwritten = manager().saveAs (named ("lead"), true);
    EXPECT_EQ (overwritten.key, "user:Lead.cvpreset");
    EXPECT_EQ (overwritten.message, "Saved \"lead\"");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "Lead.cvpreset" }));
    EXPECT_EQ (readPreset (manager(), folder.getChildFile ("Lead.cvpreset")).info.name, "lead");

    // Save writes the current settings into the current preset's file.
    setReal (processor, "depth", 55.0f);
    EXPECT_TRUE (manager().isModified());
    // The file is found through the current preset's key and not through its name, which is why
    // "lead" goes back into Lead.cvpreset.
    const auto resaved = manager().save();
    EXPECT_EQ (resaved.status, PresetStatus::ok);
    EXPECT_EQ (resaved.message, "Saved \"lead\"");
    EXPECT_FALSE (manager().isModified());
    EXPECT_NEAR (readPreset (manager(), folder.getChildFile ("Lead.cvpreset")).values["depth"], 55.0f, 1e-4f);

    // Names that map to one file name get numbered files.
    EXPECT_EQ (manager().saveAs (named ("Lead: Vox?"), false).key, "user:Lead Vox.cvpreset");
    // "Lead: Vox?" and "Lead Vox" are different names, so neither is refused as taken. The colon
    // and the question mark are dropped from the file name, though, and both ask for "Lead
    // Vox.cvpreset"; the second gets the number.
    EXPECT_EQ (manager().saveAs (named ("Lead Vox"), false).key, "user:Lead Vox (2).cvpreset");
    // Three factory presets, Lead and the two just saved.
    EXPECT_EQ (manager().entries().size(), 6u);
}

TEST_F (UserPresets, renameMovesFileFavouriteAndCurrentPreset)
{
    setReal (processor, "mix", 33.0f);
    ASSERT_TRUE (manager().saveAs (named ("Pad"), false).succeeded());
    manager().setFavourite ("user:Pad.cvpreset", true);
    // An edit on top of the saved 33. The rename has to keep 33 in the file, leave 34 as an
    // unsaved edit and hold on to the baseline taken here.
    setReal (processor, "mix", 34.0f);
    const auto baseline = manager().currentPreset().baseline;

    const auto renamed = manager().rename ("user:Pad.cvpreset", "Pad Two");
    EXPECT_EQ (renamed.status, PresetStatus::ok);
    EXPECT_EQ (renamed.key, "user:Pad Two.cvpreset");
    EXPECT_EQ (renamed.message, "");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "favourites.xml", "Pad Two.cvpreset" }));
    EXPECT_EQ (readPreset (manager(), folder.getChildFile ("Pad Two.cvpreset")).info.name, "Pad Two");
    EXPECT_NEAR (readPreset (manager(), folder.getChildFile ("Pad Two.cvpreset")).values["mix"], 33.0f, 1e-4f)
        << "renaming keeps the stored values";
    EXPECT_EQ (manager().catalogue().getFavourites(), (juce::StringArray { "user:Pad Two.cvpreset" }));
    EXPECT_TRUE (folder.getChildFile ("favourites.xml").loadFileAsString().contains ("user:Pad Two.cvpreset"));
    EXPECT_FALSE (folder.getChildFile ("favourites.xml").loadFileAsString().contains ("user:Pad.cvpreset"));
    const auto current = manager().currentPreset();
    EXPECT_EQ (current.key, "user:Pad Two.cvpreset");
    EXPECT_EQ (current.name, "Pad Two");
    EXPECT_EQ (current.baseline, baseline);
    EXPECT_TRUE (manager().isModified());
    // The key is also kept in the processor's state. If the rename left the old one there, a saved
    // project would point to a file that is gone.
    EXPECT_EQ (processor.apvts.state.getProperty ("presetKey").toString(), "user:Pad Two.cvpreset");
    EXPECT_NE (manager().findEntry ("user:Pad Two.cvpreset"), nullptr);

    // Its own name again rewrites the same file.
    EXPECT_EQ (manager().rename ("user:Pad Two.cvpreset", "Pad Two").key, "user:Pad Two.cvpreset");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "favourites.xml", "Pad Two.cvpreset" }));

    // Another case is a new file name on this file system; the old file goes.
    EXPECT_EQ (manager().rename ("user:Pad Two.cvpreset", "pad two").key, "user:pad two.cvpreset");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "favourites.xml", "pad two.cvpreset" }));
    EXPECT_EQ (manager().findEntry ("user:pad two.cvpreset")->info.name, "pad two");
}

TEST_F (UserPresets, renameInAnotherCaseNeverOverwritesAnotherPreset)
{
    ASSERT_TRUE (manager().saveAs (named ("Pad"), false).succeeded());
    // A different preset that happens to live in "pad.cvpreset".
    writePresetFile (folder.getChildFile ("pad.cvpreset"), "com.corvane.tester", "Other", { { "mix", 5.0f } });
    manager().rescan();

    // No preset is called "pad", since the one in that file is called "Other", so the name is
    // free. The file name is not, and the rename takes the next numbered one.
    const auto renamed = manager().rename ("user:Pad.cvpreset", "pad");
    EXPECT_EQ (renamed.status, PresetStatus::ok);
    EXPECT_EQ (renamed.key, "user:pad (2).cvpreset");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "pad (2).cvpreset", "pad.cvpreset" }));
    EXPECT_EQ (readPreset (manager(), folder.getChildFile ("pad.cvpreset")).info.name, "Other");
    // The number belongs to the file name here, and the preset is still called "pad". An import
    // under a taken name differs: it puts the number into the preset's name as well.
    EXPECT_EQ (readPreset (manager(), folder.getChildFile ("pad (2).cvpreset")).info.name, "pad");
}

TEST_F (UserPresets, deleteRemovesFileFavouriteAndCurrentPreset)
{
    ASSERT_TRUE (manager().saveAs (named ("Keep"), false).succeeded());
    ASSERT_TRUE (manager().saveAs (named ("Gone"), false).succeeded());
    manager().setFavourite ("user:Gone.cvpreset", true);
    manager().setFavourite ("factory:Preset 2", true);

    // Gone was saved last and is therefore the current preset, so its deletion has to clear the
    // current key too.
    const auto removed = manager().remove ("user:Gone.cvpreset");
    EXPECT_EQ (removed.status, PresetStatus::ok);
    EXPECT_EQ (removed.key, "");
    EXPECT_EQ (removed.message, "");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "favourites.xml", "Keep.cvpreset" }));
    EXPECT_EQ (manager().catalogue().getFavourites(), (juce::StringArray { "factory:Preset 2" }));
    EXPECT_EQ (manager().currentPreset().key, "");
    // Without a current preset there is nothing to compare the settings with, so they do not count
    // as modified.
    EXPECT_FALSE (manager().isModified());
    EXPECT_EQ (manager().findEntry ("user:Gone.cvpreset"), nullptr);
    EXPECT_EQ (processor.apvts.state.getProperty ("presetKey").toString(), "");
    // The stored baseline goes together with the key; left alone, it would describe a preset that
    // no longer exists.
    EXPECT_FALSE (processor.apvts.state.getChildWithName ("PresetBaseline").isValid());

    // With no current preset there is no file to write to, and save answers as it does for a
    // factory preset.
    const auto save = manager().save();
    EXPECT_EQ (save.status, PresetStatus::readOnly);
    EXPECT_EQ (save.message, "Factory presets are read-only. Use Save As.");

    // Deleting a preset that is not current leaves the current one alone.
    manager().load ("user:Keep.cvpreset");
    ASSERT_TRUE (manager().saveAs (named ("Other"), false).succeeded());
    // Saving Other made it the current preset. Keep has to be loaded again, or the removal below
    // would hit the current one.
    manager().load ("user:Keep.cvpreset");
    EXPECT_TRUE (manager().remove ("user:Other.cvpreset").succeeded());
    EXPECT_EQ (manager().currentPreset().key, "user:Keep.cvpreset");
}

TEST_F (UserPresets, exportThenImportGivesAnEqualPresetUnderAUniqueName)
{
    setReal (processor, "tone", 0.125f);
    setReal (processor, "output", -6.0f);
    ASSERT_TRUE (manager().saveAs (named ("Lead", "Leads", "Bright and forward."), false).succeeded());

    const auto outFolder = home.folder().getChildFile ("exports");
    // Neither the folder "exports" nor the extension is there yet: the export makes the one and
    // appends the other.
    const auto exported = manager().exportPreset ("user:Lead.cvpreset", outFolder.getChildFile ("Lead"));
    const auto file = outFolder.getChildFile ("Lead.cvpreset");
    EXPECT_EQ (exported.status, PresetStatus::ok);
    // The key is that of the exported preset, as the new file lies outside the user folder and has
    // no key of its own.
    EXPECT_EQ (exported.key, "user:Lead.cvpreset");
    EXPECT_EQ (exported.message, "Exported to " + file.getFullPathName());
    EXPECT_EQ (manager().entries().size(), 4u) << "export leaves the catalogue alone";

    // A fresh user folder that already holds a "Lead".
    PresetProcessor other;
    const auto otherFolder = home.folder().getChildFile ("fresh");
    // The third argument sets the user folder, so this processor shares no presets with the first
    // one although both run in the same home.
    other.startPresets (PresetProcessor::table (3), {}, otherFolder);
    setReal (other, "mix", 99.0f);
    ASSERT_TRUE (other.presets().saveAs (named ("lead"), false).succeeded());
    // An edit on top of the saved 99, so that the import has something to put aside.
    setReal (other, "mix", 98.0f);

    const auto imported = other.presets().importPreset (file);
    EXPECT_EQ (imported.status, PresetStatus::ok);
    // "Lead" clashes with "lead" once case is ignored. An import does not refuse a taken name: it
    // numbers the preset and its file alike.
    EXPECT_EQ (imported.key, "user:Lead (2).cvpreset");
    EXPECT_EQ (imported.message, "Imported \"Lead (2)\"");
    EXPECT_TRUE (other.presets().hasUnsavedEdits()) << "the import loads through the stash";
    EXPECT_EQ (other.presets().currentPreset().key, "user:Lead (2).cvpreset");
    EXPECT_FALSE (other.presets().isModified());
    // Covers the parameters that were never edited in the first processor as well: the 98 in mix
    // must have given way to the value in the file.
    EXPECT_EQ (normalisedValues (other), normalisedValues (processor));

    const auto original = readPreset (manager(), folder.getChildFile ("Lead.cvpreset"));
    const auto copy = readPreset (other.presets(), otherFolder.getChildFile ("Lead (2).cvpreset"));
    EXPECT_EQ (copy.info.name, "Lead (2)");
    EXPECT_EQ (copy.info.category, original.info.category);
    EXPECT_EQ (copy.info.description, original.info.description);
    EXPECT_EQ (copy.values, original.values);
    EXPECT_TRUE (file.existsAsFile()) << "the source stays";

    // Importing it again counts on.
    EXPECT_EQ (other.presets().importPreset (file).key, "user:Lead (3).cvpreset");
}

TEST_F (UserPresets, exportAppendsTheExtensionAndWritesFactoryValues)
{
    const auto outFolder = home.folder().getChildFile ("exports");
    // Cutting "Lead v1.2" at its last dot would turn the target into exactly this file, so its
    // text has to come through unchanged.
    const auto keep = outFolder.getChildFile ("Lead v1.cvpreset");
    outFolder.createDirectory();
    keep.replaceWithText ("not to be touched");

    // Only the preset extension itself counts, in either case; anything else after a dot, such as
    // ".2" or ".txt", is part of the name and gets the extension added.
    const struct
    {
        const char* chosen;
        const char* written;
    } cases[] = {
        { "Lead v1.2", "Lead v1.2.cvpreset" },
        { "Plain", "Plain.cvpreset" },
        { "Named.cvpreset", "Named.cvpreset" },
        { "Shout.CVPRESET", "Shout.CVPRESET" },
        { "notes.txt", "notes.txt.cvpreset" },
    };
    for (const auto& c : cases)
    {
        const auto result = manager().exportPreset ("factory:Preset 2", outFolder.getChildFile (c.chosen));
        EXPECT_EQ (result.status, PresetStatus::ok) << c.chosen;
        EXPECT_EQ (result.message, "Exported to " + outFolder.getChildFile (c.written).getFullPathName());
        EXPECT_TRUE (outFolder.getChildFile (c.written).existsAsFile()) << c.chosen;
    }
    EXPECT_EQ (keep.loadFileAsString(), "not to be touched");

    // Every preset parameter, with its table value or its default, and the factory's author.
    const auto data = readPreset (manager(), outFolder.getChildFile ("Plain.cvpreset"));
    EXPECT_EQ (data.info.name, "Preset 2");
    EXPECT_EQ (data.info.category, "C");
    EXPECT_EQ (data.info.author, "Corvane");
    EXPECT_EQ (data.info.intendedUse, "use 2");
    // mix and tone come from the table, depth and output are defaults. The map is compared
    // exactly, so 2/3 has to survive being written as text and read back.
    EXPECT_EQ (data.values, (std::map<juce::String, float> { { "depth", 30.0f }, { "mix", 12.0f }, { "output", 0.0f }, { "tone", 2.0f / 3.0f } }));
    EXPECT_EQ (data.product, "com.corvane.tester");
}

TEST_F (UserPresets, writeFailuresKeepEverythingAsItWas)
{
    setReal (processor, "mix", 44.0f);
    ASSERT_TRUE (manager().saveAs (named ("Safe"), false).succeeded());
    // Kept to show at the end that none of the failures touched a preset that had no part in them.
    const auto safeText = folder.getChildFile ("Safe.cvpreset").loadFileAsString();
    const auto source = home.folder().getChildFile ("Import.cvpreset");
    writePresetFile (source, "com.corvane.tester", "Incoming", { { "mix", 3.0f } });
    const auto exportBlocker = home.folder().getChildFile ("blocker");
    exportBlocker.replaceWithText ("a file, not a folder");

    // The preset's file has become a folder with something in it: the write cannot replace it.
    ASSERT_TRUE (manager().saveAs (named ("Target"), false).succeeded());
    const auto targetFile = folder.getChildFile ("Target.cvpreset");
    targetFile.deleteFile();
    // create also makes the missing parent, so Target.cvpreset is now a folder. With a file
    // inside, it can neither be replaced by a rename nor be deleted as an empty folder.
    targetFile.getChildFile ("inside.txt").create();
    // Makes the settings differ from the baseline, so that the check after the failed save can
    // tell whether a new one was taken.
    setReal (processor, "mix", 45.0f);

    const auto saved = manager().save();
    EXPECT_EQ (saved.status, PresetStatus::fileError);
    EXPECT_EQ (saved.message, "Cannot replace " + targetFile.getFullPathName());
    EXPECT_TRUE (targetFile.getChildFile ("inside.txt").existsAsFile());
    EXPECT_TRUE (manager().isModified()) << "a failed save takes no baseline";

    // The deletion fails on the same folder, and the preset stays current: the key must not be
    // cleared before the file is really gone.
    const auto removed = manager().remove ("user:Target.cvpreset");
    EXPECT_EQ (removed.status, PresetStatus::fileError);
    EXPECT_EQ (removed.message, "Cannot delete " + targetFile.getFullPathName());
    EXPECT_EQ (manager().currentPreset().key, "user:Target.cvpreset");

    // The parent of the target is a regular file, so the failure comes while the folder is made,
    // before any data is written.
    const auto exported = manager().exportPreset ("user:Safe.cvpreset", exportBlocker.getChildFile ("x.cvpreset"));
    EXPECT_EQ (exported.status, PresetStatus::fileError);
    EXPECT_EQ (exported.message, "Cannot create the folder " + exportBlocker.getFullPathName());

    // Now the whole user folder cannot be made: a part of its path is a regular file.
    PresetProcessor blocked;
    const auto parent = home.folder().getChildFile ("plain-file");
    parent.replaceWithText ("x");
    const auto blockedFolder = parent.getChildFile ("Presets");
    // Starting on a folder that cannot exist works all the same: the two factory presets are
    // listed, and the failure comes with the first write.
    blocked.startPresets (PresetProcessor::table (2), {}, blockedFolder);
    const auto before = blocked.presets().currentPreset().key;

    const auto saveAs = blocked.presets().saveAs (named ("New"), false);
    EXPECT_EQ (saveAs.status, PresetStatus::fileError);
    EXPECT_EQ (saveAs.message, "Cannot create the folder " + blockedFolder.getFullPathName());
    // The source is a valid preset, so the import gets past reading and fails where save as did,
    // with the same message.
    const auto import = blocked.presets().importPreset (source);
    EXPECT_EQ (import.status, PresetStatus::fileError);
    EXPECT_EQ (import.message, "Cannot create the folder " + blockedFolder.getFullPathName());
    EXPECT_EQ (blocked.presets().currentPreset().key, before);
    EXPECT_EQ (blocked.presets().entries().size(), 2u);

    EXPECT_EQ (folder.getChildFile ("Safe.cvpreset").loadFileAsString(), safeText);
    EXPECT_EQ (parent.loadFileAsString(), "x");
    EXPECT_TRUE (source.existsAsFile());
}

TEST_F (UserPresets, TextThatNoFileCanHoldNeverCostsAPresetFavouritesOrProject)
{
    // What a paste of damaged UTF-8 (F4 90 80 80) gives, and the other code points that XML
    // cannot hold.
    const auto beyond = juce::String::charToString ((juce::juce_wchar) 0x110000);
    // U+110000 lies one past the last Unicode code point, U+D800 is half of a surrogate pair, and
    // U+FFFF is excluded by XML itself.
    const auto damaged = beyond + juce::String::charToString (0xd800) + juce::String::charToString (0xffff);

    setReal (processor, "mix", 64.0f);
    // The characters are dropped and the save goes through. The line break in the description is
    // ordinary text to XML and stays.
    const auto saved = manager().saveAs (named ("Pad" + beyond, "Cat" + damaged, "Line" + beyond + "\nTwo"), false);
    EXPECT_EQ (saved.status, PresetStatus::ok);
    EXPECT_EQ (saved.message, "Saved \"Pad\"");
    EXPECT_EQ (saved.key, "user:Pad.cvpreset");
    // The entry made by the save is no proof; the rescan has to read the file again, and one that
    // does not parse would drop out of the list.
    manager().rescan();
    ASSERT_NE (manager().findEntry ("user:Pad.cvpreset"), nullptr) << "listed after a rescan";
    const auto data = readPreset (manager(), folder.getChildFile ("Pad.cvpreset"));
    EXPECT_EQ (data.info.name, "Pad");
    EXPECT_EQ (data.info.category, "Cat");
    EXPECT_EQ (data.info.description, "Line\nTwo");

    // The damage sits at both ends of the name, and what is left between them gives both the new
    // name and the file name.
    const auto renamed = manager().rename ("user:Pad.cvpreset", damaged + "Lead" + beyond);
    EXPECT_EQ (renamed.status, PresetStatus::ok);
    EXPECT_EQ (renamed.key, "user:Lead.cvpreset");
    manager().rescan();
    ASSERT_NE (manager().findEntry ("user:Lead.cvpreset"), nullptr) << "the renamed preset is still there";
    EXPECT_EQ (manager().findEntry ("user:Lead.cvpreset")->info.name, "Lead");
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "Lead.cvpreset" }));

    // A file whose name on disk is such bytes (put there by other means) is listed under
    // a key that holds U+110000. Starring it and saving a project with it current keep
    // everything else.
    const auto oddFile = folder.getChildFile ("Odd" + beyond + ".cvpreset");
    writePresetFile (oddFile, "com.corvane.tester", "Odd", { { "mix", 77.0f } });
    manager().rescan();
    const auto oddKey = "user:Odd" + beyond + ".cvpreset";
    ASSERT_NE (manager().findEntry (oddKey), nullptr);
    manager().setFavourite ("user:Lead.cvpreset", true);
    manager().setFavourite (oddKey, true);
    manager().rescan();
    EXPECT_TRUE (manager().isFavourite ("user:Lead.cvpreset")) << "the favourites file still reads";
    // 1114112 is 0x110000 in decimal. XML allows no such character reference, so a single one
    // would make the whole file unreadable and cost the other favourites too.
    EXPECT_FALSE (folder.getChildFile ("favourites.xml").loadFileAsString().contains ("&#1114112;"));

    ASSERT_TRUE (manager().load (oddKey).succeeded());
    // An edit that is not in the preset's file, so the equal values below have to come from the
    // saved project.
    setReal (processor, "depth", 12.0f);
    // The project holds the current preset's key, which contains the odd character, so the state
    // needs the same care as the favourites file.
    const auto blob = saveState (processor);
    EXPECT_FALSE (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 8)
                      .contains ("&#1114112;"));
    PresetProcessor reopened;
    reopened.startPresets (PresetProcessor::table (3), {}, folder);
    restoreState (reopened, blob);
    EXPECT_EQ (normalisedValues (reopened), normalisedValues (processor)) << "the project is not refused";
    EXPECT_EQ (reopened.presets().currentPreset().name, "Odd");
}

TEST_F (UserPresets, aFileThatCannotBeReadIsNamedAsSuch)
{
    // Reading /proc/self/mem from its start fails with an input error, whoever the user is.
    const juce::File unreadable ("/proc/self/mem");
    // The file exists and opens, so it is neither "File not found" nor "Not a Corvane preset.": a
    // read that fails half way has a message of its own.
    const auto imported = manager().importPreset (unreadable);
    EXPECT_EQ (imported.status, PresetStatus::invalid);
    EXPECT_EQ (imported.message, "Cannot read /proc/self/mem");
    EXPECT_EQ (manager().entries().size(), 3u);
}

TEST_F (UserPresets, aFileWithoutTheRightToReadItIsNamedAsSuch)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their mode; aFileThatCannotBeReadIsNamedAsSuch covers the message";

    const auto source = writePresetFile (home.folder().getChildFile ("Locked.cvpreset"), "com.corvane.tester", "Locked",
                                         { { "mix", 3.0f } });
    // Mode 0 takes the right to read from the owner as well, while the file still exists and can
    // be found.
    ASSERT_EQ (::chmod (source.getFullPathName().toRawUTF8(), 0), 0);
    const auto imported = manager().importPreset (source);
    ::chmod (source.getFullPathName().toRawUTF8(), 0644);
    EXPECT_EQ (imported.status, PresetStatus::invalid);
    EXPECT_EQ (imported.message, "Cannot read " + source.getFullPathName());
}

TEST_F (UserPresets, aFailedExportLeavesNoFoldersBehind)
{
    const auto outFolder = home.folder().getChildFile ("exports");
    outFolder.createDirectory();

    // Twenty-five levels of long folder names: the path grows past what the system allows
    // part way down, after some of the folders were made.
    auto deep = outFolder;
    // A name of 201 or 202 characters is within the usual limit of 255, but 25 of them with their
    // slashes come to more than 5000, past the 4096 that Linux allows for a path. The first levels
    // can therefore be made and the later ones cannot.
    for (int level = 0; level < 25; ++level)
        deep = deep.getChildFile (juce::String::repeatedString ("d", 200) + juce::String (level));
    const auto tooDeep = manager().exportPreset ("factory:Preset 1", deep.getChildFile ("Deep"));
    EXPECT_EQ (tooDeep.status, PresetStatus::fileError);
    EXPECT_TRUE (tooDeep.message.startsWith ("Cannot create the folder ")) << tooDeep.message;
    // The folder "exports" itself remains, because it was there before the call.
    EXPECT_EQ (presetFilesIn (outFolder), juce::StringArray()) << "the folders made on the way are gone";

    // The folders can be made but the file cannot: its name leaves no room for the
    // temporary file's.
    const auto longName = outFolder.getChildFile ("a/b").getChildFile (juce::String::repeatedString ("n", 240));
    // 240 characters and the extension make 249, which still fits into 255. A temporary name,
    // longer than the final one, does not, so the failure comes after "a" and "a/b" were made.
    const auto unwritable = manager().exportPreset ("factory:Preset 1", longName);
    EXPECT_EQ (unwritable.status, PresetStatus::fileError);
    EXPECT_EQ (unwritable.message, "Cannot write " + longName.getFullPathName() + ".cvpreset");
    EXPECT_EQ (presetFilesIn (outFolder), juce::StringArray());

    // A folder that was there before stays.
    outFolder.getChildFile ("kept").createDirectory();
    // "kept" is as empty as "new", yet only "new" may go: what counts is whether this export made
    // the folder, not whether it is empty.
    EXPECT_EQ (manager().exportPreset ("factory:Preset 1", outFolder.getChildFile ("kept/new").getChildFile (juce::String::repeatedString ("n", 240))).status,
               PresetStatus::fileError);
    EXPECT_EQ (presetFilesIn (outFolder), juce::StringArray ("kept"));
    EXPECT_EQ (presetFilesIn (outFolder.getChildFile ("kept")), juce::StringArray());
}

TEST_F (UserPresetsWithoutRenameNoReplace, saveAsRenameAndImportTakeFreeNamesByLink)
{
    setReal (processor, "mix", 33.0f);
    const auto saved = manager().saveAs (named ("Pad"), false);
    EXPECT_EQ (saved.status, PresetStatus::ok) << saved.message;
    EXPECT_EQ (saved.key, "user:Pad.cvpreset");

    const auto renamed = manager().rename ("user:Pad.cvpreset", "Lead");
    EXPECT_EQ (renamed.status, PresetStatus::ok) << renamed.message;
    EXPECT_EQ (renamed.key, "user:Lead.cvpreset");

    // Lies in a subfolder of the home, outside the user folder, so it is not listed as a preset
    // before the import.
    const auto source = writePresetFile (home.folder().getChildFile ("in/Keys.cvpreset"), "com.corvane.tester", "Keys", { { "mix", 70.0f } });
    const auto imported = manager().importPreset (source);
    EXPECT_EQ (imported.status, PresetStatus::ok) << imported.message;
    EXPECT_EQ (imported.key, "user:Keys.cvpreset");

    // One each for save as, rename and import: the rename is tried first every time, and the link
    // follows its refusal.
    EXPECT_EQ (refusals, 3) << "each new file went through the refused rename";
    // A link gives the file a second name, so the temporary one has to be removed afterwards. The
    // renamed preset's old file must be gone too.
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "Keys.cvpreset", "Lead.cvpreset" })) << "no temporary file stays";
    EXPECT_NEAR (readPreset (manager(), folder.getChildFile ("Lead.cvpreset")).values["mix"], 33.0f, 1e-4f);
    EXPECT_NEAR (readPreset (manager(), folder.getChildFile ("Keys.cvpreset")).values["mix"], 70.0f, 1e-4f);
}

// A link fails when its target exists, so the name can be taken without a check beforehand. The
// test puts a file there between the refused rename and the link, the moment at which an earlier
// look at the folder would be out of date.
TEST_F (UserPresetsWithoutRenameNoReplace, aNameTakenJustBeforeTheLinkIsNeverOverwritten)
{
    // Saved while inTheWay is still empty, so this one takes its name undisturbed and is there for
    // the rename case.
    ASSERT_TRUE (manager().saveAs (named ("Pad"), false).succeeded());
    setReal (processor, "mix", 64.0f);
    const auto source = writePresetFile (home.folder().getChildFile ("in/Bass.cvpreset"), "com.corvane.tester", "Bass", { { "mix", 70.0f } });

    // Save as and rename carry out the name the user typed, so they report it as taken. An import
    // picks its own name and moves on to the next number.
    const struct
    {
        const char* what;
        std::function<PresetResult()> call;
        int status;
        juce::String key, message;
    } cases[] = {
        { "save as", [&]
          { return manager().saveAs (named ("Lead"), false); }, PresetStatus::nameTaken, "",
          "A user preset named \"Lead\" already exists." },
        { "rename", [&]
          { return manager().rename ("user:Pad.cvpreset", "Keys"); }, PresetStatus::nameTaken, "",
          "A user preset named \"Keys\" already exists." },
        { "import", [&]
          { return manager().importPreset (source); }, PresetStatus::ok, "user:Bass (2).cvpreset",
          "Imported \"Bass (2)\"" },
    };

    for (const auto& c : cases)
    {
        // Set again for each case, as refuse empties it on use. The file it writes is a full
        // preset named after the file, with mix 5 as its mark.
        inTheWay = [] (const juce::File& file)
        { writePresetFile (file, "com.corvane.tester", file.getFileNameWithoutExtension(), { { "mix", 5.0f } }); };
        const auto result = c.call();
        EXPECT_EQ (result.status, c.status) << c.what << ": " << result.message;
        EXPECT_EQ (result.key, c.key) << c.what;
        EXPECT_EQ (result.message, c.message) << c.what;
    }

    // The other instance's files are as it wrote them, the renamed preset stays where it
    // was, and no temporary file is left.
    EXPECT_EQ (presetFilesIn (folder), (juce::StringArray { "Bass (2).cvpreset", "Bass.cvpreset", "Keys.cvpreset", "Lead.cvpreset", "Pad.cvpreset" }));
    // Had the links replaced these files, Lead would hold 64 from the save and Bass 70 from the
    // import.
    for (const auto* name : { "Bass", "Keys", "Lead" })
        EXPECT_NEAR (readPreset (manager(), folder.getChildFile (juce::String (name) + ".cvpreset")).values["mix"], 5.0f, 1e-4f) << name;
    EXPECT_EQ (readPreset (manager(), folder.getChildFile ("Pad.cvpreset")).info.name, "Pad");
    // The import's own values arrived under the second name, so the first clash cost it nothing
    // but the number.
    EXPECT_NEAR (readPreset (manager(), folder.getChildFile ("Bass (2).cvpreset")).values["mix"], 70.0f, 1e-4f);
}
