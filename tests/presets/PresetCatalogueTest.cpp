/*
 * Runs a preset manager on real files in a temporary home and checks how it lists, filters and
 * marks presets. CatalogueFixture mixes factory presets with accepted and unwanted user files,
 * while FavouritesFolder gives direct access to the favourites file. Several tests change the disk
 * behind the manager's back, call rescan() to make it look again, then compare its entries or
 * favourites. The manager keeps the favourites in memory and writes them out when they change, so
 * the list and the file are checked separately.
 */
#include "PresetTestSupport.h"
#include "support/TempHome.h"

#include <optional>

using namespace corvane::test;
using orl::presets::PresetKind;

namespace
{
// Turns entry indices, such as those filter() returns, into names in the same order, so that one
// comparison checks both the choice and the sequence. Each index must lie within entries().
std::vector<juce::String> namesOf (orl::presets::PresetManager& manager, const std::vector<int>& indices)
{
    std::vector<juce::String> names;
    for (auto i : indices)
        names.push_back (manager.entries()[(size_t) i].info.name);
    return names;
}

/** A catalogue of five factory presets and three user presets. */
struct CatalogueFixture : ::testing::Test
{
    // The user files are written after startPresets() and without a rescan(), yet the tests expect
    // them in the list. The folder must therefore not be read for good at start-up.
    CatalogueFixture()
    {
        // The fields are name, category, description, intended use and values. The two Warm
        // presets stand apart so that ordering by category has something to move. Cold Lead has
        // the word "Warm" only in its intended use, which shows whether a search reads that field.
        std::vector<orl::presets::FactoryPreset> table {
            { "Init", "Subtle", "", "", {} },
            { "Warm Pad", "Warm", "A soft pad.", "Pads", {} },
            { "Cold Lead", "Lead", "Glassy and thin.", "Warm rooms", {} },
            { "Nowhere", "", "No category at all.", "", {} },
            { "Warm Keys", "Warm", "", "Keys", {} },
        };
        orl::presets::Hooks hooks;
        // No preset uses "Unused", so categories() must leave it out although the order names it.
        hooks.categoryOrder = { "Warm", "Subtle", "Lead", "Unused" };
        processor.startPresets (table, hooks);

        const auto folder = processor.presets().getUserFolder();
        // File names and preset names sort in opposite ways here: a holds "Pad 10" and b holds
        // "pad 2". Listing b first shows that the preset name decides, with case ignored and 2
        // counted as less than 10.
        writePresetFile (folder.getChildFile ("a.cvpreset"), "com.corvane.tester", "Pad 10", { { "mix", 1.0f } });
        writePresetFile (folder.getChildFile ("b.cvpreset"), "com.corvane.tester", "pad 2", { { "mix", 2.0f } });
        writePresetFile (folder.getChildFile ("c.cvpreset"), "com.corvane.tester", "Warm Pad Copy", { { "mix", 3.0f } }, "Mine");
        // This file and the next two must stay out of the list: one has another product's id, one
        // sits in a subfolder and one has a different extension. That leaves 5 factory and 3 user
        // entries, 8 in all.
        writePresetFile (folder.getChildFile ("foreign.cvpreset"), "com.corvane.other", "Foreign", { { "mix", 3.0f } });
        writePresetFile (folder.getChildFile ("sub/deeper.cvpreset"), "com.corvane.tester", "Deeper", { { "mix", 3.0f } });
        writePresetFile (folder.getChildFile ("notes.xml"), "com.corvane.tester", "Not a preset name", { { "mix", 3.0f } });
    }

    // Declared before the processor, so it is built first and destroyed last, and the processor
    // lives wholly inside the temporary home.
    TempHome home;
    PresetProcessor processor;
};

/** An instance whose user folder exists, and the favourites file in it. */
struct FavouritesFolder
{
    FavouritesFolder()
    {
        processor.startPresets (PresetProcessor::table (3));
        file = processor.presets().getUserFolder().getChildFile ("favourites.xml");
        // Starting presets does not create the user folder, so it is made here for tests that
        // write the file themselves.
        file.getParentDirectory().createDirectory();
    }

    TempHome home;
    PresetProcessor processor;
    juce::File file;
};
} // namespace

TEST_F (CatalogueFixture, holdsFactoryThenValidUserPresetsInNaturalOrder)
{
    auto& manager = processor.presets();
    const auto& entries = manager.entries();
    // An assertion rather than an expectation, because the lines below index entries up to 7.
    ASSERT_EQ (entries.size(), 8u);
    EXPECT_EQ (namesOf (manager, { 0, 1, 2, 3, 4, 5, 6, 7 }),
               (std::vector<juce::String> { "Init", "Warm Pad", "Cold Lead", "Nowhere", "Warm Keys", "pad 2", "Pad 10",
                                            "Warm Pad Copy" }));
    EXPECT_EQ (entries[1].key, "factory:Warm Pad");
    EXPECT_EQ (entries[1].info.author, "Corvane");
    EXPECT_EQ (entries[1].factoryIndex, 1);
    // A user key is built from the file name, not from the preset name inside the file, which is
    // "pad 2" here. A factory key uses the preset name.
    EXPECT_EQ (entries[5].key, "user:b.cvpreset");
    EXPECT_EQ (entries[5].kind, PresetKind::user);
    EXPECT_EQ (entries[5].factoryIndex, -1);
    EXPECT_EQ (entries[5].file, manager.getUserFolder().getChildFile ("b.cvpreset"));

    // Factory presets take indices 0 to 4 and "pad 2" takes 5, so "Pad 10" is at 6. Keys match by
    // exact case, whereas findUserByName() ignores case.
    EXPECT_EQ (manager.indexOf ("user:a.cvpreset"), 6);
    EXPECT_EQ (manager.indexOf ("user:A.cvpreset"), -1);
    EXPECT_EQ (manager.findEntry ("factory:warm pad"), nullptr);
    ASSERT_NE (manager.catalogue().findUserByName ("PAD 10"), nullptr);
    EXPECT_EQ (manager.catalogue().findUserByName ("PAD 10")->key, "user:a.cvpreset");
    EXPECT_EQ (manager.catalogue().findUserByName ("Warm Pad"), nullptr) << "factory names are not user names";

    // Only used categories, the plug-in's order first, then the rest in entry order.
    EXPECT_EQ (manager.categories(), (juce::StringArray { "Warm", "Subtle", "Lead", "User", "Mine" }));
}

TEST_F (CatalogueFixture, filterByTabCategoryAndSearch)
{
    auto& manager = processor.presets();
    // These two, one factory and one user preset, are what tab 3 must show.
    manager.setFavourite ("factory:Cold Lead", true);
    manager.setFavourite ("user:b.cvpreset", true);

    // With no filter, "Init" comes first although its category is second in the order. The Warm
    // pair follows, then "Cold Lead" from Lead, and "Nowhere" ends the factory part because it has
    // no category.
    const struct
    {
        // Split at blanks into words that must each be found, in any case, though not in the same
        // field: "corvane keys" finds "Warm Keys" through its author and its name.
        const char* search;
        // Empty means no category filter. Otherwise the case must match exactly, so "warm" finds
        // nothing.
        const char* category;
        // 0 shows everything, 1 factory presets, 2 user presets and 3 favourites. An unknown
        // number such as 7 acts like 0.
        int tab;
        std::vector<juce::String> names;
    } cases[] = {
        // The first factory preset leads, then by category order, uncategorised last, then users.
        { "", "", 0, { "Init", "Warm Pad", "Warm Keys", "Cold Lead", "Nowhere", "pad 2", "Pad 10", "Warm Pad Copy" } },
        { "   ", "", 7, { "Init", "Warm Pad", "Warm Keys", "Cold Lead", "Nowhere", "pad 2", "Pad 10", "Warm Pad Copy" } },
        { "", "", 1, { "Init", "Warm Pad", "Warm Keys", "Cold Lead", "Nowhere" } },
        { "", "", 2, { "pad 2", "Pad 10", "Warm Pad Copy" } },
        { "", "", 3, { "Cold Lead", "pad 2" } },
        { "", "Warm", 0, { "Warm Pad", "Warm Keys" } },
        { "", "warm", 0, {} },
        { "warm pad", "", 0, { "Warm Pad", "Warm Pad Copy" } },
        { "  WARM   PAD ", "", 0, { "Warm Pad", "Warm Pad Copy" } },
        { "warm", "", 0, { "Warm Pad", "Warm Keys", "Cold Lead", "Warm Pad Copy" } }, // intended use counts
        { "glassy", "", 0, { "Cold Lead" } },                                        // the description counts
        { "corvane", "", 2, {} },                                                     // author counts, users have none
        { "corvane keys", "", 1, { "Warm Keys" } },
        { "\"warm pad\"", "", 0, {} }, // a quoted stretch keeps its quotes
        { "pad", "Mine", 2, { "Warm Pad Copy" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (namesOf (manager, manager.filter (c.search, c.category, c.tab)), c.names)
            << "search '" << c.search << "' category '" << c.category << "' tab " << c.tab;
}

TEST (PresetCatalogue, emptyFolderHoldsFactoryPresetsOnly)
{
    TempHome home;
    PresetProcessor processor;
    processor.startPresets (PresetProcessor::table (3));
    auto& manager = processor.presets();
    EXPECT_EQ (manager.entries().size(), 3u);
    EXPECT_TRUE (manager.catalogue().getFavourites().isEmpty());
    EXPECT_TRUE (manager.filter ("", "", 3).empty());
    // Checked last, so that it covers the listing, the favourites query and the filter above.
    EXPECT_FALSE (manager.getUserFolder().exists()) << "listing creates nothing";
}

TEST (PresetCatalogue, favouritesFileIsWrittenOnlyOnChange)
{
    TempHome home;
    PresetProcessor processor;
    processor.startPresets (PresetProcessor::table (3));
    auto& manager = processor.presets();
    const auto file = manager.getUserFolder().getChildFile ("favourites.xml");

    manager.setFavourite ("factory:Preset 2", true);
    // No such preset file exists, which shows that a favourite can be held without a matching
    // entry. The quotes in the key test the escaping in the XML.
    manager.setFavourite ("user:Lead \"1\".cvpreset", true);
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "\n"
               "<Favourites product=\"com.corvane.tester\">\n"
               "  <Favourite key=\"factory:Preset 2\"/>\n"
               "  <Favourite key=\"user:Lead &quot;1&quot;.cvpreset\"/>\n"
               "</Favourites>\n");
    EXPECT_TRUE (manager.isFavourite ("factory:Preset 2"));
    EXPECT_FALSE (manager.isFavourite ("factory:preset 2"));

    // No change, no write.
    file.deleteFile();
    // With the file deleted, any write would bring it back. The first call adds a key that is
    // already held, and the second removes one that is not.
    manager.setFavourite ("factory:Preset 2", true);
    manager.setFavourite ("factory:Preset 0", false);
    EXPECT_FALSE (file.exists());

    // A real change writes the whole list from memory, so the remaining key returns even though
    // the file had been deleted.
    manager.setFavourite ("factory:Preset 2", false);
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "\n"
               "<Favourites product=\"com.corvane.tester\">\n"
               "  <Favourite key=\"user:Lead &quot;1&quot;.cvpreset\"/>\n"
               "</Favourites>\n");

    // A fresh instance reads them back before its first change, so nothing is lost.
    PresetProcessor again;
    again.startPresets (PresetProcessor::table (3));
    again.presets().setFavourite ("factory:Preset 1", true);
    // Keys keep the order in which they were added: the one read from disk comes first, the new
    // one last.
    EXPECT_EQ (again.presets().catalogue().getFavourites(), (juce::StringArray { "user:Lead \"1\".cvpreset", "factory:Preset 1" }));
}

TEST (PresetCatalogue, favouritesFileReading)
{
    FavouritesFolder folder;
    const auto& home = folder.home;
    auto& manager = folder.processor.presets();
    const auto file = folder.file;

    // The last case names this file as an external entity. Its text could appear among the
    // favourites only if the parser fetched it.
    const juce::File secret = home.folder().getChildFile ("secret.txt");
    secret.replaceWithText ("leaked");

    // The first case has six children and yields three keys: the repeated "a" counts once, the
    // lower-case element still counts, the two elements without a key give one empty key, and
    // Other is ignored. The foreign product attribute does not matter.
    const struct
    {
        juce::String text;
        std::optional<juce::StringArray> keys; // none: whatever the parser makes of it
    } cases[] = {
        { "<Favourites product=\"x\"><Favourite key=\"a\"/><Favourite key=\"a\"/><favourite key=\"b\"/>"
          "<Favourite/><Favourite/><Other key=\"c\"/></Favourites>",
          juce::StringArray { "a", "b", "" } },
        { "<FAVOURITES><Favourite key=\"a\"/></FAVOURITES>", juce::StringArray { "a" } },
        { "<Favourites><?p?>text<Favourite key=\"a\"/></Favourites>", std::nullopt }, // must only not stall
        { "<Favourites><Favourite key=\"a\"/>", juce::StringArray() },
        { "<Other><Favourite key=\"a\"/></Other>", juce::StringArray() },
        { "\x01\x02 not xml", juce::StringArray() },
        { "", juce::StringArray() },
        { "<?xml version=\"1.0\"?><!DOCTYPE Favourites [<!ENTITY x SYSTEM \"" + secret.getFullPathName()
              + "\">]><Favourites><Favourite key=\"&x;\"/></Favourites>",
          std::nullopt },
    };
    for (const auto& c : cases)
    {
        file.replaceWithText (c.text);
        // The file was changed directly, so the manager must read it again. Cases that expect an
        // empty list also show that keys from an earlier case do not linger.
        manager.rescan();
        if (c.keys.has_value())
            EXPECT_EQ (manager.catalogue().getFavourites(), *c.keys) << c.text;
        EXPECT_FALSE (manager.catalogue().getFavourites().contains ("leaked"));
        EXPECT_EQ (file.loadFileAsString(), c.text) << "reading never rewrites";
    }

    // A damaged file counts as empty and is replaced at the first change.
    file.replaceWithText ("<Favourites><broken");
    manager.rescan();
    manager.setFavourite ("factory:Preset 0", true);
    // Reads the list back from disk, so the check below covers the replaced file and not just the
    // list in memory.
    manager.rescan();
    EXPECT_EQ (manager.catalogue().getFavourites(), (juce::StringArray { "factory:Preset 0" }));
}

TEST_F (CatalogueFixture, hiddenFilesAreNeverListed)
{
    // What a save cut short by a crash leaves, and one in flight in another instance.
    const auto folder = processor.presets().getUserFolder();
    // Both files hold a valid preset for the right product, so only the leading dot in the name
    // can keep them out.
    writePresetFile (folder.getChildFile (".b_temp3f2a91c0.cvpreset"), "com.corvane.tester", "pad 2", { { "mix", 2.0f } });
    writePresetFile (folder.getChildFile (".cvpreset"), "com.corvane.tester", "Dot", { { "mix", 2.0f } });

    auto& manager = processor.presets();
    manager.rescan();
    EXPECT_EQ (manager.entries().size(), 8u);
    EXPECT_EQ (manager.findEntry ("user:.b_temp3f2a91c0.cvpreset"), nullptr);
    // Asking for the key directly must not get round the listing: the file is on disk, yet it
    // counts as not found.
    EXPECT_EQ (manager.load ("user:.b_temp3f2a91c0.cvpreset").status, orl::presets::PresetStatus::notFound);
    EXPECT_EQ (manager.rename ("user:.cvpreset", "Visible").status, orl::presets::PresetStatus::notFound);
}

TEST (PresetCatalogue, favouritesFileSizeLimitAtItsBoundary)
{
    FavouritesFolder folder;
    auto& manager = folder.processor.presets();
    const auto file = folder.file;
    const juce::String text ("<Favourites><Favourite key=\"factory:Preset 1\"/></Favourites>");

    // A valid document padded with trailing blanks to exactly the limit, then one byte more.
    for (const auto extra : { 0, 1 })
    {
        {
            // A FileOutputStream appends to an existing file, so the file of the previous round
            // has to go first. The inner block closes the stream before the size is read.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            out << text;
            // Fills up to the limit less the bytes of the text, plus extra, so the file ends at
            // the limit in round 0 and one byte above it in round 1.
            out.writeRepeatedByte (' ', (size_t) (orl::presets::maxPresetFileBytes - text.getNumBytesAsUTF8() + (juce::int64) extra));
        }
        ASSERT_EQ (file.getSize(), orl::presets::maxPresetFileBytes + extra);

        manager.rescan();
        // The file at the limit is read and the larger one is ignored. The second round also shows
        // that the favourite from the first does not survive the rescan.
        EXPECT_EQ (manager.isFavourite ("factory:Preset 1"), extra == 0) << extra;
    }
    file.deleteFile();
}

TEST (PresetCatalogue, favouritesWriteFailureIsReportedInLastMessage)
{
    TempHome home;
    PresetProcessor processor;
    // The folder cannot be made: one of its parents is a regular file.
    const auto blocker = home.folder().getChildFile ("blocker");
    blocker.replaceWithText ("file");
    processor.startPresets (PresetProcessor::table (2), {}, blocker.getChildFile ("Presets"));
    auto& manager = processor.presets();

    // Nothing is returned here, so lastMessage() is where the failed write shows up.
    manager.setFavourite ("factory:Preset 1", true);
    EXPECT_EQ (manager.lastMessage(), "Cannot create the folder " + blocker.getChildFile ("Presets").getFullPathName());
    EXPECT_TRUE (manager.isFavourite ("factory:Preset 1")) << "the list keeps the change";
}
