/*
 * Drives the preset bar of a running editor and compares the name, badge and layout it shows with
 * the preset manager's state. The tests change that state through the manager, a parameter or a
 * click, and the bar then catches up by its own timer, by a direct refreshStatus() or as part of
 * the click. The arrow tests also write to editor->ui.view, the filter state the bar shares with
 * the browser, because stepping follows it. Snapshots cover what the accessors can't report, such
 * as colours and ink.
 */
#include "PresetUiTestSupport.h"

namespace corvane::test
{
namespace
{
using PresetBarTest = PresetUiTest;

TEST_F (PresetBarTest, FreshManagerShowsTheFirstPresetThenTheModifiedMark)
{
    start();
    EXPECT_EQ (bar().getShownName(), "Preset 0");
    EXPECT_EQ (bar().getBadge(), "");
    EXPECT_FALSE (bar().isShownModified());
    snapshot ("preset-bar-fresh", &bar());

    setReal (processor, "mix", 90.0f);
    pump (150); // the bar's own timer picks the change up
    EXPECT_EQ (bar().getShownName(), "Preset 0 *");
    EXPECT_EQ (bar().getBadge(), "MODIFIED");
    EXPECT_TRUE (bar().isShownModified());

    // The accent star sits right of the name, the badge below in the accent colour.
    const auto image = snapshot ("preset-bar-modified", &bar());
    // The scan is split at y = 26, the height of the name strip, so each flag stands for one of
    // the two lines. The 20 px margins leave out the arrow buttons, which are 18 px wide.
    bool accentStar = false, accentBadge = false;
    for (int y = 0; y < bar().getHeight(); ++y)
        for (int x = 20; x < bar().getWidth() - 20; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Red must lead blue by more than 40, which rules out white and grey text; the
            // tolerance of 40 on red and green lets blended glyph edges count.
            const bool accentish = std::abs (c.getRed() - orl::corv::palette::accent.getRed()) < 40
                && std::abs (c.getGreen() - orl::corv::palette::accent.getGreen()) < 40
                && c.getRed() - c.getBlue() > 40;
            (y < 26 ? accentStar : accentBadge) |= accentish;
        }
    EXPECT_TRUE (accentStar);
    EXPECT_TRUE (accentBadge);
}

TEST_F (PresetBarTest, BadgeShowsCategoryUserAndCustom)
{
    start();
    ASSERT_TRUE (manager().load ("factory:Preset 4").succeeded());
    // The load went straight to the manager, so the bar is told to read it again instead of
    // waiting for its timer.
    bar().refreshStatus();
    EXPECT_EQ (bar().getShownName(), "Preset 4");
    EXPECT_EQ (bar().getBadge(), "B");

    // A factory preset without a catalogue entry shows no badge; the first one never does.
    ASSERT_TRUE (manager().load ("factory:Preset 0").succeeded());
    bar().refreshStatus();
    EXPECT_EQ (bar().getBadge(), "");

    // Saving makes the new preset current. Its category "Leads" doesn't reach the badge, since
    // USER takes that place.
    const auto key = saveUser ("Mine", "Leads");
    bar().refreshStatus();
    EXPECT_EQ (bar().getShownName(), "Mine");
    EXPECT_EQ (bar().getBadge(), "USER");

    // With the current preset gone there is nothing left to differ from, so the bar shows Custom
    // without the modified mark.
    ASSERT_TRUE (manager().remove (key).succeeded());
    bar().refreshStatus();
    EXPECT_EQ (bar().getShownName(), "Custom");
    EXPECT_EQ (bar().getBadge(), "CUSTOM");
    EXPECT_FALSE (bar().isShownModified());
}

TEST_F (PresetBarTest, ArrowsStepThroughTheFilteredRowsAndWrap)
{
    start();
    editor->ui.view.category = "C"; // rows Preset 2, Preset 5
    auto& previous = bar().getPreviousButton();
    auto& next = bar().getNextButton();

    struct Case
    {
        const char* from;
        juce::Component* button;
        const char* to;
    };
    const Case cases[] = {
        { "factory:Preset 0", &next, "factory:Preset 2" },     // outside the rows: next takes the first
        { "factory:Preset 0", &previous, "factory:Preset 5" }, // and previous the last
        { "factory:Preset 5", &next, "factory:Preset 2" },     // wraps at the end
        { "factory:Preset 2", &previous, "factory:Preset 5" }, // and at the start
        { "factory:Preset 2", &next, "factory:Preset 5" },
    };
    for (const auto& c : cases)
    {
        // Loading the start afresh keeps each case independent of where the one before it ended.
        ASSERT_TRUE (manager().load (c.from).succeeded());
        click (*c.button);
        EXPECT_EQ (currentKey(), c.to) << "from " << c.from;
    }
    EXPECT_EQ (bar().getShownName(), "Preset 5");

    // A search that matches nothing steps through the whole catalogue, in its display order.
    editor->ui.view.search = "nothing matches this";
    // Empty texts and tab 0 select the whole catalogue. The result holds indices into entries(),
    // in display order, which keyAt turns into keys.
    const auto all = manager().filter ({}, {}, 0);
    ASSERT_EQ (all.size(), 6u);
    auto keyAt = [&] (size_t i)
    { return manager().entries()[(size_t) all[i]].key; };
    ASSERT_TRUE (manager().load (keyAt (0)).succeeded());
    click (next);
    EXPECT_EQ (currentKey(), keyAt (1));
    // Two steps back from position 1 go to 0 and then wrap to 5, the last of six.
    click (previous);
    click (previous);
    EXPECT_EQ (currentKey(), keyAt (5));
}

TEST_F (PresetBarTest, EmptyCatalogueLoadsNothingAndSaysSo)
{
    start (0);
    juce::StringArray messages;
    bar().onMessage = [&] (const juce::String& m)
    { messages.add (m); };
    click (bar().getNextButton());
    click (bar().getPreviousButton());
    EXPECT_EQ (messages, juce::StringArray ({ "No presets to step through.", "No presets to step through." }));
    EXPECT_EQ (loads, 0);
    EXPECT_EQ (bar().getShownName(), "Custom");
}

TEST_F (PresetBarTest, GeometryAtStandardAndNarrowSizes)
{
    start();
    // The parts add up to 161 px: 18 for a button, a gap of 2, 121 for the name, a gap of 2 and 18
    // for the other button.
    EXPECT_EQ (bar().getPreviousButton().getBounds(), juce::Rectangle<int> (0, 0, 18, 26));
    EXPECT_EQ (bar().getNextButton().getBounds(), juce::Rectangle<int> (143, 0, 18, 26));
    EXPECT_EQ (bar().getNameArea(), juce::Rectangle<int> (20, 0, 121, 26));

    // At 18 px only the previous button fits; the other parts must shrink to zero, not to a
    // negative width.
    bar().setSize (18, 42);
    EXPECT_EQ (bar().getNextButton().getWidth(), 0);
    EXPECT_EQ (bar().getNameArea().getWidth(), 0);

    // 32 px high or less: no badge row.
    ASSERT_TRUE (manager().load ("factory:Preset 4").succeeded());
    bar().refreshStatus();
    bar().setSize (161, 42);
    const auto tall = snapshot ("preset-bar-category", &bar());
    bar().setSize (161, 32);
    const auto low = snapshot ("preset-bar-low", &bar());
    // Counts pixels that aren't fully transparent from y = 26 down, where only the badge line can
    // paint. Preset 4 has the badge "B", so the tall bar must leave ink there.
    auto inkBelowStrip = [] (const juce::Image& image)
    {
        int ink = 0;
        for (int y = 26; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return ink;
    };
    EXPECT_GT (inkBelowStrip (tall), 0);
    EXPECT_EQ (inkBelowStrip (low), 0);
}

TEST_F (PresetBarTest, NameClickTogglesTheBrowserAndRefillsTheSearch)
{
    start();
    openBrowser();
    EXPECT_TRUE (browser().getSearchBox().hasKeyboardFocus (false));
    type ("Preset");
    EXPECT_EQ (editor->ui.view.search, "Preset");

    setReal (processor, "mix", 95.0f);
    click (bar(), bar().getNameArea().getCentre());
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (bar().getBadge(), "MODIFIED"); // refreshed by the close, not the timer

    // Passing false sends no change message, so view.search still holds "Preset" and reopening has
    // to refill the box from it.
    browser().getSearchBox().setText ("stale", false);
    openBrowser();
    EXPECT_EQ (browser().getSearchBox().getText(), "Preset");
    EXPECT_TRUE (browser().getSearchBox().hasKeyboardFocus (false));
}
} // namespace
} // namespace corvane::test
