#include "PresetUiTestSupport.h"

namespace corvane::test
{
namespace
{
using PresetBrowserListTest = PresetUiTest;

TEST_F (PresetBrowserListTest, SearchTabsAndCategoriesFilterTheListWithItsHeading)
{
    start();
    saveUser ("Lonely", "Solo");
    openBrowser();
    EXPECT_EQ (browser().presetHeadingText(), "7 PRESETS");

    type ("description 5");
    EXPECT_EQ (editor->ui.view.search, "description 5");
    EXPECT_EQ (browser().presetHeadingText(), "1 PRESET");
    type ("x");
    EXPECT_EQ (browser().presetHeadingText(), "0 PRESETS");
    browser().getSearchBox().clear();
    browser().getSearchBox().onTextChange();

    struct Case
    {
        int tab;
        const char* heading;
    };
    for (const auto& c : { Case { 1, "6 PRESETS" }, Case { 2, "1 PRESET" }, Case { 3, "0 PRESETS" }, Case { 0, "7 PRESETS" } })
    {
        click (browser().getTab (c.tab));
        EXPECT_EQ (browser().presetHeadingText(), c.heading) << c.tab;
    }

    // Category rows: All, A, B, C, Solo.
    auto& categories = browser().getCategoryList();
    ASSERT_EQ (browser().getCategories(), juce::StringArray ({ "A", "B", "C", "Solo" }));
    click (categories, categories.getRowPosition (2, true).getCentre());
    EXPECT_EQ (editor->ui.view.category, "B");
    EXPECT_EQ (browser().presetHeadingText(), "2 PRESETS");
    click (categories, categories.getRowPosition (0, true).getCentre());
    EXPECT_EQ (editor->ui.view.category, "");

    // A chosen category that no preset uses any more goes back to "All".
    click (categories, categories.getRowPosition (4, true).getCentre());
    EXPECT_EQ (editor->ui.view.category, "Solo");
    ASSERT_TRUE (presetFolder().getChildFile ("Lonely.cvpreset").deleteFile());
    manager().rescan();
    browser().refresh (false);
    EXPECT_EQ (editor->ui.view.category, "");
    EXPECT_EQ (browser().presetHeadingText(), "6 PRESETS");
}

TEST_F (PresetBrowserListTest, ClickLoadsOnceAndTheStarColumnOnlyTogglesFavourites)
{
    start();
    openBrowser();
    const int row = rowOf ("factory:Preset 2");
    ASSERT_GE (row, 0);

    loads = 0;
    clickRow (row, 22);
    EXPECT_EQ (currentKey(), "factory:Preset 2");
    EXPECT_EQ (loads, 1);

    // A star click on a row that is not selected writes the favourite and loads nothing.
    const int other = rowOf ("factory:Preset 4");
    loads = 0;
    clickRow (other, 21);
    EXPECT_EQ (loads, 0);
    EXPECT_EQ (currentKey(), "factory:Preset 2");
    EXPECT_TRUE (manager().isFavourite ("factory:Preset 4"));
    const auto favourites = presetFolder().getChildFile ("favourites.xml");
    ASSERT_TRUE (favourites.existsAsFile());
    EXPECT_TRUE (favourites.loadFileAsString().contains ("factory:Preset 4"));

    // A double click in the star column toggles twice and loads nothing.
    doubleClickRow (rowOf ("factory:Preset 5"), 21);
    EXPECT_EQ (loads, 0);
    EXPECT_FALSE (manager().isFavourite ("factory:Preset 5"));
    EXPECT_TRUE (browser().isVisible());

    // The favourites tab follows the stars; un-starring there removes the row at once.
    click (browser().getTab (3));
    ASSERT_EQ (browser().getRows().size(), 1u);
    EXPECT_EQ (browser().presetHeadingText(), "1 PRESET");
    clickRow (0, 21);
    EXPECT_TRUE (browser().getRows().empty());
    EXPECT_FALSE (favourites.loadFileAsString().contains ("factory:Preset 4"));

    // A double click on a name loads it and closes the browser.
    click (browser().getTab (0));
    loads = 0;
    doubleClickRow (rowOf ("factory:Preset 3"));
    EXPECT_EQ (currentKey(), "factory:Preset 3");
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (bar().getShownName(), "Preset 3");
}

TEST_F (PresetBrowserListTest, KeysInTheListAndTheSearchBox)
{
    start();
    openBrowser();

    // Return in the search box loads the first match and keeps the browser open.
    type ("Preset 5");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (currentKey(), "factory:Preset 5");
    EXPECT_TRUE (browser().isVisible());
    type ("zzz");
    loads = 0;
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (loads, 0);
    browser().getSearchBox().clear();
    browser().getSearchBox().onTextChange();

    // Arrow keys in the focused list load each preset they land on.
    clickRow (rowOf ("factory:Preset 0"));
    ASSERT_TRUE (browser().getPresetList().hasKeyboardFocus (true));
    const auto all = manager().filter ({}, {}, 0);
    for (size_t i = 1; i < 3; ++i)
    {
        loads = 0;
        press (juce::KeyPress (juce::KeyPress::downKey));
        EXPECT_EQ (currentKey(), manager().entries()[(size_t) all[i]].key);
        EXPECT_EQ (loads, 1);
    }

    // Selections the browser makes itself load nothing.
    loads = 0;
    ASSERT_TRUE (manager().load ("factory:Preset 0").succeeded());
    loads = 0;
    browser().refresh (true);
    EXPECT_EQ (loads, 0);

    // Return in the list closes; Escape in the search box closes too.
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (browser().isVisible());
    openBrowser();
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (browser().isVisible());
}

TEST_F (PresetBrowserListTest, FilesChangedByAnotherProgramWhileOpen)
{
    start();
    const auto key = saveUser ("Pad", "User");
    saveUser ("Gone Soon", "User");
    openBrowser();

    // Another program renames the preset inside its file and stars a factory preset.
    const auto file = presetFolder().getChildFile ("Pad.cvpreset");
    auto text = file.loadFileAsString();
    ASSERT_TRUE (text.contains ("\"Pad\""));
    ASSERT_TRUE (file.replaceWithText (text.replace ("\"Pad\"", "\"Warm Pad\"")));
    const auto favourites = presetFolder().getChildFile ("favourites.xml");
    manager().setFavourite ("factory:Preset 1", true);
    const auto starred = favourites.loadFileAsString();
    manager().setFavourite ("factory:Preset 1", false);
    ASSERT_TRUE (favourites.replaceWithText (starred));
    ASSERT_FALSE (manager().isFavourite ("factory:Preset 1"));

    click (bar(), bar().getNameArea().getCentre()); // close
    openBrowser();                                    // a rescan on opening
    const auto* entry = manager().findEntry (key);
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->info.name, "Warm Pad");
    EXPECT_TRUE (manager().isFavourite ("factory:Preset 1"));

    // A listed file vanishes: its row still paints, and clicking it reports the error.
    const int row = rowOf ("user:Gone Soon.cvpreset");
    ASSERT_GE (row, 0);
    ASSERT_TRUE (presetFolder().getChildFile ("Gone Soon.cvpreset").deleteFile());
    snapshot ("preset-browser-vanished-file", &browser());
    clickRow (row);
    EXPECT_TRUE (browser().isStatusError());
    EXPECT_TRUE (browser().getStatusText().startsWith ("File not found: ")) << browser().getStatusText();
    snapshot ("preset-browser-load-error", &browser());
}
} // namespace
} // namespace corvane::test
