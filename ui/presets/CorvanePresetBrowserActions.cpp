// The browser's user preset actions, their in-panel dialogs and the import and export file choices.
#include "ui/presets/CorvanePresetBrowser.h"

#include "presets/PresetFileNames.h"
#include "ui/Palette.h"

namespace orl::corv
{
using orl::presets::PresetInfo;
using orl::presets::PresetKind;
using orl::presets::PresetResult;
using orl::presets::PresetStatus;

namespace
{
// Includes the dot, so it serves both as a file name suffix and, after "*", as the chooser's
// pattern.
const juce::String presetExtension (".cvpreset");

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
} // namespace

// Every mode change goes through here, so visibility, button text and layout stay in agreement.
// Fields are hidden, not cleared: the overwrite question relies on this, because confirmDialog()
// reads the save-as fields a second time.
void CorvanePresetBrowser::setDialogMode (int mode)
{
    dialogMode = mode;
    const bool none = mode == noDialog;

    for (auto* button : { &saveButton, &saveAsButton, &renameButton, &deleteButton, &importButton, &exportButton })
        button->setVisible (none);
    restoreButton.setVisible (none && manager.hasUnsavedEdits());
    confirmButton.setVisible (! none);
    cancelButton.setVisible (! none);
    nameField.setVisible (mode == saveAsDialog || mode == renameDialog);
    categoryBox.setVisible (mode == saveAsDialog);
    descriptionField.setVisible (mode == saveAsDialog);

    switch (mode)
    {
        case deleteDialog: confirmButton.setText ("DELETE"); break;
        case overwriteDialog: confirmButton.setText ("OVERWRITE"); break;
        case renameDialog: confirmButton.setText ("RENAME"); break;
        case replaceExportDialog: confirmButton.setText ("REPLACE"); break;
        default: confirmButton.setText ("SAVE"); break;
    }
    cancelButton.setText ("CANCEL");

    // Needs the new dialogMode set above, since it places a different set of controls for each
    // kind of mode.
    layoutDialog();
    if (none)
        updateButtons();
    repaint();
}

// Prepares the fields before showing them. Rename is refused unless a user preset is selected,
// which is why its branch below can use e without a null check.
void CorvanePresetBrowser::openDialog (int mode)
{
    const auto* e = selectedEntry();
    if (mode == renameDialog && (e == nullptr || e->kind != PresetKind::user))
        return;

    // Remembers the target by key, so confirming acts on this preset even if the selection moves
    // meanwhile.
    dialogKey = e != nullptr ? e->key : juce::String();
    statusText = {};

    categoryBox.clear (juce::dontSendNotification);
    const auto known = manager.categories();
    // Ids start at 1 because ComboBox reserves 0 for "nothing selected", and it does not accept
    // empty names. { "Bass", "", "Pad" } gives ids 1 and 3, and "User" then gets 4.
    for (int i = 0; i < known.size(); ++i)
        if (known[i].isNotEmpty())
            categoryBox.addItem (known[i], i + 1);
    if (! known.contains ("User"))
        categoryBox.addItem ("User", known.size() + 1);

    if (mode == saveAsDialog)
    {
        // Prefills from the current preset rather than the selected row, because the current
        // settings are what gets saved. A factory preset leaves the name blank.
        const auto* current = manager.findEntry (currentKey());
        const bool fromUser = current != nullptr && current->kind == PresetKind::user;
        nameField.setText (fromUser ? current->info.name : juce::String(), false);
        categoryBox.setText (fromUser ? current->info.category : juce::String ("User"), juce::dontSendNotification);
        descriptionField.setText (fromUser ? current->info.description : juce::String(), false);
        nameField.setTextToShowWhenEmpty ("Preset name", palette::textDim);
    }
    else if (mode == renameDialog)
    {
        nameField.setText (e->info.name, false);
    }

    setDialogMode (mode);
    // Focus can go only to a visible field, so this follows setDialogMode().
    nameField.grabKeyboardFocus();
    nameField.selectAll();
}

// Carries out the open dialog's action. Save-as can take two rounds: the first call does not allow
// replacing, and a taken name turns into the overwrite question, whose confirmation repeats the
// call with true.
void CorvanePresetBrowser::confirmDialog()
{
    switch (dialogMode)
    {
        case saveAsDialog:
        case overwriteDialog:
        {
            PresetInfo info;
            info.name = nameField.getText();
            info.category = categoryBox.getText();
            info.description = descriptionField.getText();
            const auto result = manager.saveAs (info, dialogMode == overwriteDialog);
            if (result.status == PresetStatus::nameTaken)
            {
                dialogText = result.message + " Overwrite it with the current settings?";
                setDialogMode (overwriteDialog);
                return;
            }
            showResult (result);
            return;
        }
        case renameDialog: showResult (manager.rename (dialogKey, nameField.getText())); return;
        case deleteDialog: showResult (manager.remove (dialogKey)); return;
        case replaceExportDialog:
        {
            const auto result = manager.exportPreset (dialogKey, pendingExportFile);
            // The dialog closes whether or not the export worked. It does so before the result is
            // shown, because closing it moves the status area.
            setDialogMode (noDialog);
            showFileResult (result);
            return;
        }
        default: return;
    }
}

// A failure leaves the dialog open with the input intact; a failed overwrite goes back to the
// save-as fields so the name can be changed.
void CorvanePresetBrowser::showResult (const PresetResult& result)
{
    if (! result.succeeded())
    {
        setStatus (result.message, true);
        if (dialogMode == overwriteDialog)
            setDialogMode (saveAsDialog);
        return;
    }

    // Closing the dialog comes first, since updateButtons(), reached through refresh(), shows the
    // restore button only without one. The focus is taken back at the end because the field that
    // held it may now be hidden.
    setDialogMode (noDialog);
    setStatus (result.message, false);
    refresh (true);
    grabKeyboardFocus();
}

// Unlike showResult(), this leaves the dialog mode, lists and focus alone; callers refresh if they
// need to.
void CorvanePresetBrowser::showFileResult (const PresetResult& result)
{
    statusText = result.message;
    statusIsError = result.status != PresetStatus::ok;
    repaint (statusArea);
}

void CorvanePresetBrowser::saveClicked()
{
    const auto result = manager.save();
    // A preset that cannot be written leads to save-as instead of an error. The hint is set after
    // openDialog(), which clears the status.
    if (result.status == PresetStatus::readOnly)
    {
        openDialog (saveAsDialog);
        setStatus ("Factory presets are read-only: save your settings as a new user preset.", false);
        return;
    }
    showFileResult (result);
    refresh (false);
}

void CorvanePresetBrowser::requestDelete()
{
    const auto* e = selectedEntry();
    if (e == nullptr || e->kind != PresetKind::user)
        return;

    // The key is stored with the question, so confirming removes the preset that the text names.
    dialogKey = e->key;
    dialogText = "Delete \"" + e->info.name + "\"? The preset file is removed and this cannot be undone.";
    statusText = {};
    setDialogMode (deleteDialog);
}

void CorvanePresetBrowser::restoreEdits()
{
    // The stash may have gone since the button was shown (a state restore on the host's
    // thread drops it); the manager's last message would then be an older one.
    if (! manager.hasUnsavedEdits())
        setStatus ("There are no unsaved edits to restore.", false);
    else
    {
        manager.restoreUnsavedEdits();
        setStatus (manager.lastMessage(), false);
    }
    // Runs in both cases, so the restore button disappears once there is nothing left to restore.
    refresh (false);
}

//==============================================================================
void CorvanePresetBrowser::chooseFile (const PresetFileRequest& request, std::function<void (const juce::File&)> chosen)
{
    if (fileChooser)
    {
        fileChooser (request, std::move (chosen));
        return;
    }

    // Held in a member because the chooser must outlive this call: launchAsync() returns at once,
    // and destroying the object would end the dialog.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.initialFile, request.pattern, true);
    const int chooserFlags = request.saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
            | juce::FileBrowserComponent::warnAboutOverwriting
                                            : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // Cancelling yields an empty File, which both callers detect by its empty path.
    chooser->launchAsync (chooserFlags, [chosen = std::move (chosen)] (const juce::FileChooser& fc)
                          { chosen (fc.getResult()); });
}

void CorvanePresetBrowser::doImport()
{
    PresetFileRequest request;
    request.title = "Import " + manager.product().displayName + " preset";
    request.initialFile = documentsFolder();
    request.pattern = "*" + presetExtension;
    request.saving = false;

    // The answer comes later, when the browser may be gone; the SafePointer is null by then.
    juce::Component::SafePointer<CorvanePresetBrowser> safe (this);
    chooseFile (request, [safe] (const juce::File& file)
                {
                    if (safe == nullptr || file.getFullPathName().isEmpty())
                        return;
                    safe->showFileResult (safe->manager.importPreset (file));
                    safe->refresh (true); });
}

void CorvanePresetBrowser::doExport()
{
    const auto* e = selectedEntry();
    if (e == nullptr)
        return;
    // Copied because e points into the manager's list, which may change while the file dialog is
    // open.
    const auto key = e->key;

    const auto folder = documentsFolder();
    PresetFileRequest request;
    request.title = "Export preset";
    request.initialFile = folder.getFullPathName().isEmpty()
        ? juce::File()
        : folder.getChildFile (orl::presets::safeFileName (manager.product().name + " - " + e->info.name)
                               + presetExtension);
    request.pattern = "*" + presetExtension;
    request.saving = true;

    juce::Component::SafePointer<CorvanePresetBrowser> safe (this);
    chooseFile (request, [safe, key] (const juce::File& file)
                {
                    if (safe != nullptr)
                        safe->finishExport (key, file); });
}

void CorvanePresetBrowser::finishExport (const juce::String& key, const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    // The chooser asked only about the name as typed; the manager appends the extension, so
    // a file under the completed name would be replaced without a question.
    if (! chosen.hasFileExtension (presetExtension))
    {
        // The extension is added to the full name, not swapped in: "Pad" becomes "Pad.cvpreset"
        // and "Pad.txt" becomes "Pad.txt.cvpreset".
        const auto target = chosen.getSiblingFile (chosen.getFileName() + presetExtension);
        if (target.exists())
        {
            // Key and file are both kept for confirmDialog(), which exports to the completed name
            // if the user agrees. Cancelling writes nothing.
            dialogKey = key;
            pendingExportFile = target;
            dialogText = "\"" + target.getFileName() + "\" already exists. Replace it with this preset?";
            statusText = {};
            setDialogMode (replaceExportDialog);
            return;
        }
    }

    showFileResult (manager.exportPreset (key, chosen));
}
} // namespace orl::corv
