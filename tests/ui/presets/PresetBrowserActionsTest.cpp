/*
 * Runs the browser's save, rename, delete, restore, export and import actions through simulated
 * clicks and keys, and checks them against real files in the test's preset folder. An action
 * button either acts at once or opens a dialog, whose confirm button then runs the manager's
 * operation; the outcome shows in the dialog mode, the status text and its error flag. Clicking a
 * row also loads its preset, so the selection and the current preset move together. Export and
 * import get their file from a replaceable chooser that answers through a callback, and the last
 * two tests destroy the editor while that answer is still due.
 */
#include "PresetUiTestSupport.h"

namespace corvane::test
{
namespace
{
using Browser = orl::corv::CorvanePresetBrowser;
using PresetBrowserActionsTest = PresetUiTest;

TEST_F (PresetBrowserActionsTest, SaveAsFromAFactoryPresetThenOverwriteAndEmptyName)
{
    start();
    ASSERT_TRUE (manager().load ("factory:Preset 2").succeeded());
    openBrowser();

    click (browser().getSaveAsButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::saveAsDialog);
    // A factory preset's own texts aren't offered: the name and description start empty and the
    // category falls back to "User".
    EXPECT_EQ (browser().getNameField().getText(), "");
    EXPECT_EQ (browser().getCategoryBox().getText(), "User");
    EXPECT_EQ (browser().getDescriptionField().getText(), "");
    EXPECT_TRUE (browser().getNameField().hasKeyboardFocus (false));
    // The category choices end with "User" when no preset uses it, and never list it twice.
    auto& box = browser().getCategoryBox();
    // The four items are A, B and C from the factory presets, plus the added "User".
    ASSERT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (3), "User");

    // An empty name: the manager's message as an error, the dialog stays.
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::saveAsDialog);
    EXPECT_EQ (browser().getStatusText(), "Enter a name.");
    EXPECT_TRUE (browser().isStatusError());

    click (browser().getNameField()); // the click on SAVE took the focus
    type ("Mine");
    // Return in the name field confirms the dialog just as its button does.
    press (juce::KeyPress (juce::KeyPress::returnKey));
    const auto file = presetFolder().getChildFile ("Mine.cvpreset");
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_EQ (browser().getStatusText(), "Saved \"Mine\"");
    EXPECT_FALSE (browser().isStatusError());
    // A user preset's key is "user:" followed by its file name, so it depends on the name it was
    // saved under.
    EXPECT_EQ (currentKey(), "user:Mine.cvpreset");
    click (browser().getCloseButton());
    EXPECT_EQ (bar().getBadge(), "USER");
    EXPECT_EQ (bar().getShownName(), "Mine");

    // Saving over a taken name asks first; CANCEL writes nothing.
    ASSERT_TRUE (manager().load ("factory:Preset 4").succeeded());
    // The edit gives the overwrite settings of its own to write, so the file's text must change
    // once it is confirmed and stay the same when it is cancelled.
    setReal (processor, "mix", 77.0f);
    const auto before = file.loadFileAsString();
    openBrowser();
    click (browser().getSaveAsButton());
    EXPECT_EQ (box.getNumItems(), 4); // "User" is now a category of its own, listed once
    type ("Mine");
    click (browser().getConfirmButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::overwriteDialog);
    EXPECT_EQ (browser().getDialogText(), "A user preset named \"Mine\" already exists. Overwrite it with the current settings?");
    EXPECT_EQ (browser().getConfirmButton().getText(), "OVERWRITE");
    click (browser().getCancelButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_EQ (file.loadFileAsString(), before);

    // CANCEL on the question left no dialog open, so save as has to be opened and filled in again.
    click (browser().getSaveAsButton());
    type ("Mine");
    // The same button is clicked twice: first as SAVE, which finds the name taken and asks, then
    // as OVERWRITE, which writes.
    click (browser().getConfirmButton());
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_NE (file.loadFileAsString(), before);
    EXPECT_EQ (currentKey(), "user:Mine.cvpreset");
    // The file now holds the current settings, so the edit to "mix" no longer counts as a change.
    EXPECT_FALSE (manager().isModified());
}

TEST_F (PresetBrowserActionsTest, SaveAsFromAUserPresetOffersItsTexts)
{
    start();
    orl::presets::PresetInfo info { "Glass", "Keys", "Bright and thin.", {}, {} };
    // The saved preset becomes the current one, which is why save as offers its texts below.
    ASSERT_TRUE (manager().saveAs (info, false).succeeded());
    openBrowser();
    click (browser().getSaveAsButton());
    EXPECT_EQ (browser().getNameField().getText(), "Glass");
    EXPECT_EQ (browser().getCategoryBox().getText(), "Keys");
    EXPECT_EQ (browser().getDescriptionField().getText(), "Bright and thin.");
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);

    // SAVE on a factory preset turns into save as, with the hint as a normal status.
    ASSERT_TRUE (manager().load ("factory:Preset 1").succeeded());
    // Called directly because the SAVE button is disabled on a factory preset and a click on it
    // would do nothing.
    browser().saveClicked();
    EXPECT_EQ (browser().getDialogMode(), Browser::saveAsDialog);
    EXPECT_EQ (browser().getStatusText(), "Factory presets are read-only: save your settings as a new user preset.");
    EXPECT_FALSE (browser().isStatusError());
}

TEST_F (PresetBrowserActionsTest, ActionsEnabledForFactoryAndUserRows)
{
    start();
    const auto userKey = saveUser ("Own");
    // Saving made "Own" current; loading a preset that is in neither case means each row click
    // below has to change the current one.
    ASSERT_TRUE (manager().load ("factory:Preset 1").succeeded());
    openBrowser();

    // One flag serves rename and delete, which are enabled together. Export, save as and import
    // don't depend on the kind of row, so they have no flag.
    struct Case
    {
        const char* select;
        const char* current;
        bool save, renameDelete;
    };
    const Case cases[] = {
        { "factory:Preset 3", "factory:Preset 3", false, false },
        { "user:Own.cvpreset", "user:Own.cvpreset", true, true },
    };
    for (const auto& c : cases)
    {
        // The click selects the row and loads it, so select and current hold the same key in both
        // cases.
        clickRow (rowOf (c.select));
        ASSERT_EQ (currentKey(), c.current);
        EXPECT_EQ (browser().getSaveButton().isEnabled(), c.save) << c.select;
        EXPECT_EQ (browser().getRenameButton().isEnabled(), c.renameDelete) << c.select;
        EXPECT_EQ (browser().getDeleteButton().isEnabled(), c.renameDelete) << c.select;
        EXPECT_TRUE (browser().getExportButton().isEnabled());
        EXPECT_TRUE (browser().getSaveAsButton().isEnabled());
        EXPECT_TRUE (browser().getImportButton().isEnabled());
    }

    // Disabled buttons ignore clicks.
    clickRow (rowOf ("factory:Preset 3"));
    // The loop ended on the user row, where these buttons work, so a factory row was selected
    // again first.
    click (browser().getRenameButton());
    click (browser().getDeleteButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    (void) userKey;
}

TEST_F (PresetBrowserActionsTest, RenameAndDeleteWithItsQuestion)
{
    start();
    saveUser ("Old Name");
    openBrowser();
    clickRow (rowOf ("user:Old Name.cvpreset"));
    click (browser().getRenameButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::renameDialog);
    EXPECT_EQ (browser().getNameField().getText(), "Old Name");
    EXPECT_EQ (browser().getConfirmButton().getText(), "RENAME");
    type ("New Name"); // replaces the selected text
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    // Renaming moves the preset to a file named after the new name, so its key changes too and the
    // old one finds nothing.
    EXPECT_FALSE (presetFolder().getChildFile ("Old Name.cvpreset").exists());
    const auto file = presetFolder().getChildFile ("New Name.cvpreset");
    ASSERT_TRUE (file.existsAsFile());
    const auto key = juce::String ("user:New Name.cvpreset");

    // An x of 21 falls in the star column, where a click only toggles the favourite; the next
    // click, without an x, selects the row for the delete.
    clickRow (rowOf (key), 21); // star it
    ASSERT_TRUE (manager().isFavourite (key));
    clickRow (rowOf (key));
    click (browser().getDeleteButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::deleteDialog);
    EXPECT_EQ (browser().getDialogText(), "Delete \"New Name\"? The preset file is removed and this cannot be undone.");
    click (browser().getCancelButton());
    EXPECT_TRUE (file.existsAsFile());

    click (browser().getDeleteButton());
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_FALSE (file.exists());
    // Deleting also drops the star, both in the manager and in favourites.xml, so no entry stays
    // behind for a key without a file.
    EXPECT_FALSE (manager().isFavourite (key));
    EXPECT_FALSE (presetFolder().getChildFile ("favourites.xml").loadFileAsString().contains ("New Name"));
    // rowOf() gives -1 when no listed row has the key.
    EXPECT_EQ (rowOf (key), -1);
    click (browser().getCloseButton());
    EXPECT_EQ (bar().getShownName(), "Custom");
    EXPECT_EQ (bar().getBadge(), "CUSTOM");
}

TEST_F (PresetBrowserActionsTest, RestoreAfterAnEditAndALoad)
{
    start();
    openBrowser();
    // This edits Preset 0, the current preset after start(). Loading another preset by its row
    // stashes the edited settings instead of losing them.
    setReal (processor, "mix", 81.0f);
    clickRow (rowOf ("factory:Preset 3"));
    // The parameter's value is normalised, so it is converted back to its real range before
    // comparing. 13 is the value Preset 3 brings, which shows that the load replaced the 81.
    EXPECT_NEAR (param (processor, "mix").convertFrom0to1 (param (processor, "mix").getValue()), 13.0f, 0.01f);
    pump (200); // the browser's timer notices the stash
    ASSERT_TRUE (browser().getRestoreButton().isVisible());
    click (browser().getRestoreButton());
    EXPECT_EQ (browser().getStatusText(), "Unsaved edits restored.");
    EXPECT_FALSE (browser().isStatusError());
    EXPECT_NEAR (param (processor, "mix").convertFrom0to1 (param (processor, "mix").getValue()), 81.0f, 0.01f);
    // The restore brings back the preset the edit was made on as well as the values, and uses up
    // the stash, so the button goes.
    EXPECT_EQ (currentKey(), "factory:Preset 0");
    EXPECT_FALSE (browser().getRestoreButton().isVisible());

    // The stash goes with a state restore on the host's thread while the button still shows.
    setReal (processor, "mix", 60.0f);
    clickRow (rowOf ("factory:Preset 4"));
    ASSERT_TRUE (browser().getRestoreButton().isVisible());
    // The state is taken with Preset 4 loaded, so setting it again keeps that preset current and
    // only the stash is lost.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    std::thread host ([&]
                      { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    // While this thread waits in join() it handles no messages, so the browser's timer can't hide
    // the button before the click.
    host.join();
    // An old error is put up first, so the checks below show that the click replaces both the text
    // and the error flag.
    browser().setStatus ("Cannot write /old/error", true);
    click (browser().getRestoreButton());
    EXPECT_EQ (browser().getStatusText(), "There are no unsaved edits to restore.");
    EXPECT_FALSE (browser().isStatusError());
    EXPECT_EQ (currentKey(), "factory:Preset 4");
}

TEST_F (PresetBrowserActionsTest, ExportAndImportThroughTheChooser)
{
    start();
    const auto key = saveUser ("Up/Down");
    openBrowser();
    clickRow (rowOf (key));

    std::vector<orl::corv::PresetFileRequest> requests;
    juce::File answer;
    // This chooser answers before it returns. It captures answer by reference, so assigning a new
    // file steers the next click, and the empty file it starts with stands for cancelling.
    browser().setFileChooser ([&] (const orl::corv::PresetFileRequest& r, std::function<void (const juce::File&)> done)
                              {
                                  requests.push_back (r);
                                  done (answer); });

    // Cancelling changes nothing.
    click (browser().getExportButton());
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].title, "Export preset");
    EXPECT_TRUE (requests[0].saving);
    EXPECT_EQ (requests[0].pattern, "*.cvpreset");
    const auto proposed = requests[0].initialFile;
    EXPECT_EQ (proposed.getParentDirectory(), home.folder().getChildFile ("Documents"));
    // The slash in the preset's name must not be read as a folder, so the proposed name goes
    // through safeFileName().
    EXPECT_EQ (proposed.getFileName(), orl::presets::safeFileName ("Tester - Up/Down") + ".cvpreset");
    EXPECT_FALSE (proposed.getFileName().containsChar ('/'));
    EXPECT_TRUE (browser().getStatusText().isEmpty());

    const auto outFolder = home.folder().getChildFile ("out");
    ASSERT_TRUE (outFolder.createDirectory());
    // The answer has no extension; the browser adds .cvpreset before it writes.
    answer = outFolder.getChildFile ("Shared");
    click (browser().getExportButton());
    const auto written = outFolder.getChildFile ("Shared.cvpreset");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (browser().getStatusText(), "Exported to " + written.getFullPathName());
    EXPECT_FALSE (browser().isStatusError());

    // The same name again: the completed name exists, so ask before replacing it.
    ASSERT_TRUE (written.replaceWithText ("keep me"));
    click (browser().getExportButton());
    ASSERT_EQ (browser().getDialogMode(), Browser::replaceExportDialog);
    EXPECT_EQ (browser().getDialogText(), "\"Shared.cvpreset\" already exists. Replace it with this preset?");
    click (browser().getCancelButton());
    EXPECT_EQ (written.loadFileAsString(), "keep me");
    click (browser().getExportButton());
    click (browser().getConfirmButton());
    EXPECT_EQ (browser().getDialogMode(), Browser::noDialog);
    EXPECT_TRUE (written.loadFileAsString().contains ("CorvanePreset"));
    EXPECT_EQ (browser().getStatusText(), "Exported to " + written.getFullPathName());

    // Import of the exported file adds a user preset and loads it.
    answer = written;
    click (browser().getImportButton());
    EXPECT_EQ (requests.back().title, "Import Corvane Tester preset");
    EXPECT_FALSE (requests.back().saving);
    EXPECT_FALSE (browser().isStatusError());
    EXPECT_TRUE (browser().getStatusText().startsWith ("Imported \"")) << browser().getStatusText();
    // The import takes a file of its own beside "Up/Down" and doesn't replace it, which makes two.
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, "*.cvpreset").size(), 2);
    // Six factory presets and two user presets.
    EXPECT_EQ (browser().presetHeadingText(), "8 PRESETS");

    // A file the engine rejects: its message as an error, nothing written.
    const auto bad = outFolder.getChildFile ("Broken.cvpreset");
    // The file is well formed but names another product, which is reason enough to reject it.
    ASSERT_TRUE (bad.replaceWithText ("<CorvanePreset format=\"1\"><Product id=\"com.corvane.other\"/></CorvanePreset>"));
    answer = bad;
    click (browser().getImportButton());
    EXPECT_TRUE (browser().isStatusError());
    EXPECT_FALSE (browser().getStatusText().isEmpty());
    EXPECT_EQ (presetFolder().findChildFiles (juce::File::findFiles, false, "*.cvpreset").size(), 2);
}

TEST_F (PresetBrowserActionsTest, ChooserAnsweringAfterTheEditorClosedDoesNothing)
{
    start();
    openBrowser();
    std::function<void (const juce::File&)> pending;
    browser().setFileChooser ([&] (const orl::corv::PresetFileRequest&, std::function<void (const juce::File&)> done)
                              { pending = std::move (done); });
    // The callback is kept instead of called, so the import stays open as it would with a chooser
    // still on screen.
    click (browser().getImportButton());
    ASSERT_TRUE (pending != nullptr);

    const auto source = home.folder().getChildFile ("Some.cvpreset");
    // The source has to be a valid preset, or the import would fail anyway and the checks below
    // would prove nothing.
    ASSERT_TRUE (manager().exportPreset ("factory:Preset 2", source).succeeded());
    editor.reset();
    // The browser that asked is gone, so the late answer must neither reach it nor import the
    // file.
    pending (source);
    EXPECT_FALSE (presetFolder().getChildFile ("Preset 2.cvpreset").exists());
    // Tab 2 lists the user presets, and this test saved none.
    EXPECT_EQ (manager().filter ({}, {}, 2).size(), 0u);
}
TEST_F (PresetBrowserActionsTest, RealChooserOpensAndGoesWithTheEditor)
{
    start();
    openBrowser();
    // No chooser is set in this test, so the click opens the real one. The count covers the
    // components placed directly on the desktop, the editor's window among them.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    click (browser().getImportButton());
    pump (100);
    EXPECT_GT (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    editor.reset();
    pump (50);
    // One less than before the click: the chooser has gone, and so has the editor's own window.
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1);
    EXPECT_EQ (manager().filter ({}, {}, 2).size(), 0u);
}
} // namespace
} // namespace corvane::test
