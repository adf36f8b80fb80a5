#include "PresetUiTestSupport.h"

#include <cmath>

namespace corvane::test
{
namespace
{
using Browser = orl::corv::CorvanePresetBrowser;
using PresetUiRulesTest = PresetUiTest;

// The accent of the look, written out: the stars and marks are held to it, not to the palette.
const juce::Colour accent { 0xffc98280 };

int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

bool isInk (juce::Colour c) { return c.getAlpha() > 60 && c.getRed() + c.getGreen() + c.getBlue() > 200; }

TEST_F (PresetUiRulesTest, SearchMatchingNothingStepsThroughTheWholeCatalogue)
{
    start();
    saveUser ("Zed", "Leads");
    openBrowser();
    click (browser().getTab (1)); // FACTORY
    type ("matches nothing at all");
    ASSERT_TRUE (browser().getRows().empty());
    press (juce::KeyPress (juce::KeyPress::escapeKey)); // closes from the search box
    ASSERT_FALSE (browser().isVisible());

    // From the last factory preset of the whole list, next goes on to the user preset after it
    // rather than wrapping within the factory tab; previous comes back.
    const auto all = manager().filter ({}, {}, 0);
    ASSERT_EQ (all.size(), 7u);
    auto keyAt = [&] (size_t i)
    { return manager().entries()[(size_t) all[i]].key; };
    size_t zed = 0;
    while (keyAt (zed) != "user:Zed.cvpreset")
        ++zed;
    const auto before = keyAt ((zed + all.size() - 1) % all.size());
    ASSERT_TRUE (manager().load (before).succeeded());
    click (bar().getNextButton());
    EXPECT_EQ (currentKey(), "user:Zed.cvpreset");
    click (bar().getPreviousButton());
    EXPECT_EQ (currentKey(), before);
}

TEST_F (PresetUiRulesTest, BarMarksChevronsAndTheBadgeLine)
{
    start();
    saveUser ("An extraordinarily long preset name for a narrow bar", "Leads");
    setReal (processor, "mix", 93.0f);
    pump (150);
    ASSERT_TRUE (bar().isShownModified());
    const auto image = snapshot ("preset-bar-long-modified", &bar());

    // The accent star follows the name but stays well left of the name panel's chevron: the
    // name's room ends 34 px short of the panel, 10 more while modified, and the star (a glyph
    // some 7 px wide) starts 3 px after the name, so its ink ends at least 24 px short.
    const auto panel = bar().getNameArea().toFloat().reduced (0.5f);
    int starRight = -1;
    for (int y = 0; y < 26; ++y)
        for (int x = (int) panel.getX() + 10; x < (int) panel.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 100 && c.getRed() - c.getBlue() > 40)
                starRight = juce::jmax (starRight, x);
    ASSERT_GT (starRight, 0) << "no star";
    EXPECT_LE (starRight, (int) panel.getRight() - 24);

    // The previous chevron points left and the next one right: the tip, on the button's middle
    // row, lies on the side the arrow points to, the two ends on the other.
    for (auto [button, pointsLeft] : { std::pair { &bar().getPreviousButton(), true }, std::pair { &bar().getNextButton(), false } })
    {
        const auto area = button->getBounds();
        const int cy = area.getCentreY();
        double tipX = 0.0, tipInk = 0.0, endX = 0.0, endInk = 0.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto alpha = image.getPixelAt (x, y).getAlpha();
                auto& weightedX = std::abs (y - cy) <= 1 ? tipX : endX;
                auto& ink = std::abs (y - cy) <= 1 ? tipInk : endInk;
                weightedX += x * alpha;
                ink += alpha;
            }
        ASSERT_GT (tipInk, 0.0);
        ASSERT_GT (endInk, 0.0);
        EXPECT_EQ (tipX / tipInk < endX / endInk, pointsLeft) << (pointsLeft ? "previous" : "next");
    }

    // A click on the badge line below the name panel opens nothing.
    click (bar(), { bar().getNameArea().getCentreX(), 34 });
    EXPECT_FALSE (browser().isVisible());
    click (bar(), { bar().getNameArea().getCentreX(), 25 });
    EXPECT_TRUE (browser().isVisible());
}

TEST_F (PresetUiRulesTest, FavouriteStarsAndTheDetailsColumn)
{
    start();
    orl::presets::PresetInfo mine { "Mine", "Keys", {}, {}, "Ann" };
    ASSERT_TRUE (manager().saveAs (mine, false).succeeded());
    manager().setFavourite ("factory:Preset 2", true);
    ASSERT_TRUE (manager().load ("factory:Preset 2").succeeded());
    openBrowser();

    // The starred row's star is filled in the accent; an unstarred one is only outlined.
    auto& list = browser().getPresetList();
    const auto image = snapshot ("preset-list-favourite", &list);
    for (auto [key, starred] : { std::pair { "factory:Preset 2", true }, std::pair { "factory:Preset 1", false } })
    {
        const auto row = list.getRowPosition (rowOf (key), true);
        const auto centre = image.getPixelAt (11, row.getY() + row.getHeight() / 2);
        EXPECT_EQ (distance (centre, accent) <= 2 && centre.getAlpha() == 255, starred) << key;
    }

    // The details column reads the selected preset.
    auto details = Browser::detailsOf (*browser().selectedEntry());
    EXPECT_EQ (details.label, "FACTORY PRESET");
    EXPECT_EQ (details.name, "Preset 2");
    EXPECT_EQ (details.category, "C");
    EXPECT_EQ (details.block.getText(), "description 2\n\nUse: use 2\n");
    ASSERT_EQ (details.block.getNumAttributes(), 2);
    EXPECT_EQ (details.block.getAttribute (0).colour, juce::Colour (0xffa69a99));
    EXPECT_EQ (details.block.getAttribute (1).colour, juce::Colour (0xff807779));
    EXPECT_TRUE (details.block.getAttribute (1).font.isItalic());

    clickRow (rowOf ("user:Mine.cvpreset"));
    details = Browser::detailsOf (*browser().selectedEntry());
    EXPECT_EQ (details.label, "USER PRESET");
    EXPECT_EQ (details.category, "KEYS");
    EXPECT_EQ (details.block.getText(), "Your preset.\nBy Ann");
    snapshot ("preset-browser-details-user", &browser());

    orl::presets::PresetEntry bare;
    bare.info.name = "Plain";
    details = Browser::detailsOf (bare);
    EXPECT_EQ (details.block.getText(), "Starting point with the default settings.");
    EXPECT_EQ (details.category, "");
    bare.info.intendedUse = "Drums";
    EXPECT_EQ (Browser::detailsOf (bare).block.getText(), "Use: Drums\n");
}

TEST_F (PresetUiRulesTest, ReturnWithADialogOpenKeepsTheBrowser)
{
    start();
    saveUser ("Keep");
    openBrowser();
    clickRow (rowOf ("user:Keep.cvpreset"));
    browser().grabKeyboardFocus(); // as after a finished action
    pump (20);
    click (browser().getDeleteButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::deleteDialog);
    EXPECT_EQ (browser().dialogTitle(), "DELETE USER PRESET");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().getDialogMode(), Browser::deleteDialog);
    EXPECT_TRUE (presetFolder().getChildFile ("Keep.cvpreset").existsAsFile());

    // Escape closes the dialog first, then Return closes the browser.
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_EQ (browser().dialogTitle(), "");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (browser().isVisible());
}

TEST_F (PresetUiRulesTest, FailedOverwriteGoesBackToSaveAsAndAFailedRenameKeepsItsDialog)
{
    start();
    const auto key = saveUser ("Taken");
    saveUser ("Other");
    openBrowser();

    // The file to overwrite turns into a folder with a file in it, which no write replaces: the overwrite fails,
    // its message shows as an error and the dialog returns to save as with the fields kept.
    click (browser().getSaveAsButton());
    type ("Taken");
    click (browser().getConfirmButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::overwriteDialog);
    EXPECT_EQ (browser().dialogTitle(), "OVERWRITE USER PRESET");
    const auto taken = presetFolder().getChildFile ("Taken.cvpreset");
    ASSERT_TRUE (taken.deleteFile() && taken.getChildFile ("inside").create().wasOk());
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::saveAsDialog);
    EXPECT_EQ (browser().dialogTitle(), "SAVE AS NEW USER PRESET");
    EXPECT_TRUE (browser().isStatusError());
    EXPECT_TRUE (browser().getStatusText().isNotEmpty());
    EXPECT_EQ (browser().getNameField().getText(), "Taken");
    snapshot ("preset-browser-failed-overwrite", &browser());
    click (browser().getCancelButton());
    ASSERT_TRUE (taken.deleteRecursively());
    manager().rescan();
    saveUser ("Taken");
    browser().refresh (false);

    // A rename onto a taken name: the dialog stays, with the manager's message as an error.
    clickRow (rowOf ("user:Other.cvpreset"));
    click (browser().getRenameButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::renameDialog);
    type ("Taken");
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::renameDialog);
    EXPECT_TRUE (browser().isStatusError());
    EXPECT_EQ (browser().getStatusText(), manager().rename ("user:Other.cvpreset", "Taken").message);
    EXPECT_TRUE (presetFolder().getChildFile ("Other.cvpreset").existsAsFile());
    EXPECT_TRUE (manager().findEntry (key) != nullptr);
    EXPECT_TRUE (taken.existsAsFile());
    snapshot ("preset-browser-failed-rename", &browser());
}
} // namespace
} // namespace corvane::test
