/*
 * Pins the browser's layout in numbers, its lines and tab edges in pixels, and renders its tabs
 * and dialogs to images. The first test compares rectangles at the standard size, in a dialog and
 * at narrow widths; the second reads colours from a snapshot of the open browser. The last one
 * walks through tabs and dialogs mainly to produce pictures, with checks that the browser is in
 * the state a picture is meant to show. Child rectangles are relative to the browser, so moving it
 * in the editor does not change them.
 */
#include "PresetUiTestSupport.h"

namespace corvane::test
{
namespace
{
using juce::Rectangle;
using PresetBrowserLayoutTest = PresetUiTest;
namespace palette = orl::corv::palette;

TEST_F (PresetBrowserLayoutTest, RectanglesAndTabWidthsAtFullAndNarrowWidths)
{
    start();
    auto& b = browser();
    ASSERT_EQ (b.getBounds(), orl::corv::layout::browser);

    // The top row is laid out from the right: the close button starts at 704, the last tab ends 8
    // px before it at 696, and the tabs keep 4 px between them, such as 506 + 84 = 590 before 594.
    // The search box gets the rest, up to 12 px before the first tab.
    EXPECT_EQ (b.getCloseButton().getBounds(), Rectangle<int> (704, 7, 24, 30));
    EXPECT_EQ (b.getTab (3).getBounds(), Rectangle<int> (594, 7, 102, 30));
    EXPECT_EQ (b.getTab (2).getBounds(), Rectangle<int> (506, 7, 84, 30));
    EXPECT_EQ (b.getTab (1).getBounds(), Rectangle<int> (418, 7, 84, 30));
    EXPECT_EQ (b.getTab (0).getBounds(), Rectangle<int> (330, 7, 84, 30));
    EXPECT_EQ (b.getSearchBox().getBounds(), Rectangle<int> (12, 7, 306, 30));
    // The columns run from 12 to 160, 176 to 466 and 482 to 728. The gaps of 16 px have the
    // separators in their middle, at 168 and 474.
    EXPECT_EQ (b.getCategoryList().getBounds(), Rectangle<int> (12, 74, 148, 310));
    EXPECT_EQ (b.getPresetList().getBounds(), Rectangle<int> (176, 74, 290, 310));
    EXPECT_EQ (b.getDetailsArea(), Rectangle<int> (482, 54, 246, 330));
    // Two buttons of 120 px with 6 px between them fill the 246 px of the details column; the rows
    // follow every 30 px.
    EXPECT_EQ (b.getSaveButton().getBounds(), Rectangle<int> (482, 300, 120, 24));
    EXPECT_EQ (b.getSaveAsButton().getBounds(), Rectangle<int> (608, 300, 120, 24));
    EXPECT_EQ (b.getDeleteButton().getBounds(), Rectangle<int> (608, 330, 120, 24));
    EXPECT_EQ (b.getImportButton().getBounds(), Rectangle<int> (482, 360, 120, 24));
    EXPECT_EQ (b.getRestoreButton().getBounds(), Rectangle<int> (482, 266, 246, 24));
    EXPECT_EQ (b.getStatusArea(), Rectangle<int> (482, 226, 246, 36));

    // In this dialog the status moves down from 226 to 260, since the description field ends at
    // 148 + 112 = 260 and would otherwise cover it.
    b.setDialogMode (orl::corv::CorvanePresetBrowser::saveAsDialog);
    EXPECT_EQ (b.getStatusArea(), Rectangle<int> (482, 260, 246, 36));
    EXPECT_EQ (b.getNameField().getBounds(), Rectangle<int> (482, 78, 246, 28));
    EXPECT_EQ (b.getCategoryBox().getBounds(), Rectangle<int> (482, 114, 246, 26));
    EXPECT_EQ (b.getDescriptionField().getBounds(), Rectangle<int> (482, 148, 246, 112));
    EXPECT_EQ (b.getConfirmButton().getBounds(), Rectangle<int> (482, 360, 120, 24));
    EXPECT_EQ (b.getCancelButton().getBounds(), Rectangle<int> (608, 360, 120, 24));
    // The narrow sizes below are measured on the plain layout, so the dialog has to go first.
    b.setDialogMode (orl::corv::CorvanePresetBrowser::noDialog);

    // 480 wide or less: the narrowest tabs.
    for (int width : { 480, 400 })
    {
        // The same expected numbers at 480 and 400 show that these widths are lower limits: losing
        // another 80 px must not shrink them.
        b.setSize (width, 394);
        EXPECT_EQ (b.getTab (0).getWidth(), 52) << width;
        EXPECT_EQ (b.getTab (2).getWidth(), 52) << width;
        EXPECT_EQ (b.getTab (3).getWidth(), 70) << width;
        EXPECT_EQ (b.getCategoryList().getWidth(), 110) << width;
        EXPECT_EQ (b.getDetailsArea().getWidth(), 200) << width;
    }
}

TEST_F (PresetBrowserLayoutTest, FrameRulesSeparatorsAndTheSelectedTabEdge)
{
    start();
    openBrowser();
    const auto image = snapshot ("preset-browser-all", &browser());
    const int w = browser().getWidth();
    const int h = browser().getHeight();

    EXPECT_EQ (image.getPixelAt (w / 2, 0), palette::outline);     // frame, top edge
    EXPECT_EQ (image.getPixelAt (0, h / 2), palette::outline);     // frame, left edge
    EXPECT_EQ (image.getPixelAt (w / 2, 44), palette::divider);    // rule under the top row
    EXPECT_EQ (image.getPixelAt (168, 200), palette::divider);     // left of the preset column
    EXPECT_EQ (image.getPixelAt (474, 200), palette::divider);     // left of the details
    // The neighbouring pixels must differ, so a rule that grew thicker on that side or moved by a
    // pixel is caught.
    EXPECT_NE (image.getPixelAt (w / 2, 43), palette::divider);
    EXPECT_NE (image.getPixelAt (169, 200), palette::divider);

    // The chosen tab (ALL) has the accent edge; the others an outline edge.
    const auto all = browser().getTab (0).getBounds();
    const auto factory = browser().getTab (1).getBounds();
    // Read at the middle of the edge, away from the corners. getBottom() is one past the last row,
    // hence the - 1 below.
    EXPECT_EQ (image.getPixelAt (all.getCentreX(), all.getY()), palette::accent);
    EXPECT_EQ (image.getPixelAt (all.getCentreX(), all.getBottom() - 1), palette::accent);
    EXPECT_NE (image.getPixelAt (factory.getCentreX(), factory.getY()), palette::accent);

    // Choosing another tab must move the accent: USER gains it and ALL loses it.
    click (browser().getTab (2));
    const auto user = snapshot ("preset-browser-user", &browser());
    EXPECT_EQ (user.getPixelAt (browser().getTab (2).getBounds().getCentreX(), 7), palette::accent);
    EXPECT_NE (user.getPixelAt (all.getCentreX(), all.getY()), palette::accent);
}

TEST_F (PresetBrowserLayoutTest, SnapshotsClosedOpenOnEveryTabAndEveryDialog)
{
    start();
    // One user preset and one favourite, so that the USER and FAVOURITES tabs have a row to show
    // in their pictures.
    saveUser ("Night Drive", "Leads");
    manager().setFavourite ("factory:Preset 3", true);
    ASSERT_TRUE (manager().load ("factory:Preset 4").succeeded());
    pump (150); // the bar's timer
    EXPECT_EQ (bar().getShownName(), "Preset 4");
    snapshot ("preset-editor-closed");

    openBrowser();
    snapshot ("preset-editor-open");
    const char* tabNames[] = { "all", "factory", "user", "favourites" };
    for (int tab = 0; tab < 4; ++tab)
    {
        click (browser().getTab (tab));
        // The view stores the tab by its index, in the same order as the names above.
        EXPECT_EQ (editor->ui.view.tab, tab);
        snapshot (juce::String ("preset-browser-tab-") + tabNames[tab], &browser());
    }
    // The favourites tab is still open and lists only starred presets, so the user row could not
    // be clicked there.
    click (browser().getTab (0));

    // A user preset enables rename and delete, and save as offers its own name, so the overwrite
    // question comes up without typing.
    clickRow (rowOf ("user:Night Drive.cvpreset"));
    click (browser().getSaveAsButton());
    snapshot ("preset-browser-dialog-save-as", &browser());
    click (browser().getConfirmButton()); // the name is taken: the overwrite question
    ASSERT_EQ (browser().getDialogMode(), orl::corv::CorvanePresetBrowser::overwriteDialog);
    snapshot ("preset-browser-dialog-overwrite", &browser());
    click (browser().getCancelButton());

    click (browser().getRenameButton());
    snapshot ("preset-browser-dialog-rename", &browser());
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    click (browser().getDeleteButton());
    snapshot ("preset-browser-dialog-delete", &browser());
    click (browser().getCancelButton());

    // The replace question of an export under a name that exists once completed.
    const auto target = home.folder().getChildFile ("Night Drive.cvpreset");
    ASSERT_TRUE (target.replaceWithText ("old"));
    // Strips the extension, so the answer is "Night Drive" and the file that exists is found only
    // after the browser completes the name.
    browser().setFileChooser ([&] (const orl::corv::PresetFileRequest&, std::function<void (const juce::File&)> done)
                              { done (target.withFileExtension ({})); });
    click (browser().getExportButton());
    ASSERT_EQ (browser().getDialogMode(), orl::corv::CorvanePresetBrowser::replaceExportDialog);
    snapshot ("preset-browser-dialog-replace-export", &browser());
    click (browser().getCancelButton());

    // Wider than the editor: the preset rows have room for their category text.
    browser().setSize (1000, 394);
    snapshot ("preset-browser-wide", &browser());
    // At the standard size the list is 290 px wide, so a row of more than 300 px shows that the
    // list grew with the browser.
    EXPECT_GT (browser().getPresetList().getRowPosition (0, true).getWidth(), 300);
    // Back to the standard bounds, so the error text is drawn in the status area that users see.
    browser().setBounds (orl::corv::layout::browser);

    // A path too long for one line of the 246 px wide status area, to show in the picture how such
    // a message is fitted.
    browser().setStatus ("Cannot write /somewhere/that/is/not/writable/at/all/Night Drive.cvpreset", true);
    snapshot ("preset-browser-status-error", &browser());
}
} // namespace
} // namespace corvane::test
