#pragma once

#include "presets/PresetManager.h"
#include "ui/CorvaneTextButton.h"
#include "ui/presets/PresetFileRequest.h"
#include "ui/presets/PresetView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace orl::corv
{
/** The panel over the editor body: search, tabs, category and preset lists with favourite
    stars, the selected preset's details, the user preset actions with their in-panel dialogs,
    and a status line for the results. */
class CorvanePresetBrowser : public juce::Component,
                             private juce::Timer
{
public:
    /** Dialogs of the details column. */
    enum DialogMode
    {
        // The order of the values carries no meaning; they are compared only for equality.
        noDialog = 0,
        saveAsDialog = 1,
        renameDialog = 2,
        deleteDialog = 3,
        // Entered from the save-as dialog when the manager reports the name as taken.
        overwriteDialog = 4,
        // Entered by finishExport when the completed file name already exists.
        replaceExportDialog = 5
    };

    // Keeps references to both arguments, so they must outlive the browser.
    CorvanePresetBrowser (orl::presets::PresetManager& manager, PresetView& view);
    ~CorvanePresetBrowser() override;

    std::function<void()> onClose;

    /** Stops the timer, hides the browser and tells onClose. */
    void close();
    /** Rebuilds the categories, rows, tab highlights and lists from the manager and the view. */
    void refresh (bool scrollToCurrent);
    /** Loads the preset of a visible row and shows the result. */
    void loadRow (int row);
    // Null for a row outside the list. The pointer leads into the manager's entries, so copy the
    // key before anything that may change them.
    const orl::presets::PresetEntry* entryForRow (int row);
    // The selected row's preset, else the loaded one; null when neither is found.
    const orl::presets::PresetEntry* selectedEntry();
    void updateButtons();
    void setStatus (const juce::String& message, bool isError);

    // Only switches what is visible; it neither fills the fields nor picks a target, which
    // openDialog does first.
    void setDialogMode (int mode);
    void openDialog (int mode);
    void confirmDialog();
    // For dialog actions: success closes the dialog, failure leaves a form open. File results go
    // through showFileResult, which leaves the dialog mode alone.
    void showResult (const orl::presets::PresetResult& result);
    void saveClicked();
    void requestDelete();
    void restoreEdits();

    /** Starts the timer that follows the manager while the browser is shown. */
    void startFollowing();
    /** Replaces the native file dialog (tests); an empty function restores it. */
    void setFileChooser (PresetFileChooser chooser);

    // Read access for the owner and for tests.
    int getDialogMode() const noexcept { return dialogMode; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isStatusError() const noexcept { return statusIsError; }
    const juce::String& getDialogText() const noexcept { return dialogText; }
    const std::vector<int>& getRows() const noexcept { return rows; }
    /** "1 PRESET", else the count and " PRESETS". */
    juce::String presetHeadingText() const;

    /** What the details column shows of a preset: its kind's label, its name, its category line
        (empty when it has none) and the text block of description, intended use and author, or
        the placeholder when it has neither description nor intended use. */
    struct Details
    {
        juce::String label, name, category;
        juce::AttributedString block;
    };
    static Details detailsOf (const orl::presets::PresetEntry& entry);

    /** The open dialog's title; empty without a dialog. */
    juce::String dialogTitle() const;
    const juce::StringArray& getCategories() const noexcept { return categories; }
    juce::Rectangle<int> getDetailsArea() const noexcept { return detailsArea; }
    juce::Rectangle<int> getStatusArea() const noexcept { return statusArea; }
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    juce::TextEditor& getNameField() noexcept { return nameField; }
    juce::TextEditor& getDescriptionField() noexcept { return descriptionField; }
    juce::ComboBox& getCategoryBox() noexcept { return categoryBox; }
    juce::ListBox& getCategoryList() noexcept { return categoryList; }
    juce::ListBox& getPresetList() noexcept { return presetList; }
    CorvaneTextButton& getTab (int index) noexcept;
    CorvaneTextButton& getCloseButton() noexcept { return closeButton; }
    CorvaneTextButton& getSaveButton() noexcept { return saveButton; }
    CorvaneTextButton& getSaveAsButton() noexcept { return saveAsButton; }
    CorvaneTextButton& getRenameButton() noexcept { return renameButton; }
    CorvaneTextButton& getDeleteButton() noexcept { return deleteButton; }
    CorvaneTextButton& getImportButton() noexcept { return importButton; }
    CorvaneTextButton& getExportButton() noexcept { return exportButton; }
    CorvaneTextButton& getRestoreButton() noexcept { return restoreButton; }
    CorvaneTextButton& getConfirmButton() noexcept { return confirmButton; }
    CorvaneTextButton& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

private:
    // Feeds the category list from its owner, to which it keeps a plain pointer; being a member,
    // it cannot outlive that owner.
    class CategoryModel : public juce::ListBoxModel
    {
    public:
        explicit CategoryModel (CorvanePresetBrowser& b) : owner (&b) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    private:
        CorvanePresetBrowser* owner;
    };

    // Feeds the preset list, where a row number is a position in rows and not an index into the
    // manager's entries.
    class PresetModel : public juce::ListBoxModel
    {
    public:
        explicit PresetModel (CorvanePresetBrowser& b) : owner (&b) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
        juce::String getNameForRow (int row) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
        void selectedRowsChanged (int lastRowSelected) override;
        void returnKeyPressed (int lastRowSelected) override;

    private:
        CorvanePresetBrowser* owner;
    };

    void timerCallback() override;
    void layoutDialog();
    void paintDetails (juce::Graphics&);
    void doImport();
    void doExport();
    // Runs after the file choice and either exports at once or first asks about replacing a file.
    void finishExport (const juce::String& key, const juce::File& chosen);
    void showFileResult (const orl::presets::PresetResult& result);
    // The callback may run long after this returns, so it must not rely on this object still
    // existing.
    void chooseFile (const PresetFileRequest& request, std::function<void (const juce::File&)> chosen);
    juce::String currentKey() const;

    orl::presets::PresetManager& manager;
    // Shared with its owner, so search, category and tab are not lost with this panel.
    PresetView& view;
    juce::TextEditor searchBox;
    CorvaneTextButton allTab { "ALL", 9.5f };
    CorvaneTextButton factoryTab { "FACTORY", 9.5f };
    CorvaneTextButton userTab { "USER", 9.5f };
    CorvaneTextButton favouritesTab { "FAVOURITES", 9.5f };
    CorvaneTextButton closeButton { "X", 11.0f };
    // The models are declared before the lists that point to them, so the lists are destroyed
    // first.
    CategoryModel categoryModel { *this };
    PresetModel presetModel { *this };
    juce::ListBox categoryList;
    juce::ListBox presetList;
    CorvaneTextButton saveButton { "SAVE", 9.5f };
    CorvaneTextButton saveAsButton { "SAVE AS", 9.5f };
    CorvaneTextButton renameButton { "RENAME", 9.5f };
    CorvaneTextButton deleteButton { "DELETE", 9.5f };
    CorvaneTextButton importButton { "IMPORT", 9.5f };
    CorvaneTextButton exportButton { "EXPORT", 9.5f };
    CorvaneTextButton restoreButton { "RESTORE UNSAVED EDITS", 9.5f };
    // This label is only the starting one; setDialogMode sets it for each mode.
    CorvaneTextButton confirmButton { "SAVE", 9.5f };
    CorvaneTextButton cancelButton { "CANCEL", 9.5f };
    juce::TextEditor nameField;
    juce::TextEditor descriptionField;
    juce::ComboBox categoryBox;
    juce::StringArray categories;
    // Valid for the manager's entries as of the last refresh.
    std::vector<int> rows;
    // Set by resized and layoutDialog, then read by painting, so text and controls share one
    // geometry.
    juce::Rectangle<int> categoryHeading, presetHeading, presetColumn, detailsArea, statusArea;
    int dialogMode = noDialog;
    // The preset a dialog is about, fixed when it opens, so a later change of selection cannot
    // redirect the action.
    juce::String dialogKey;
    juce::String dialogText;
    juce::String statusText;
    // With lastModified and lastUnsaved, the manager state the timer saw last.
    juce::String lastKey;
    bool statusIsError = false;
    bool lastModified = false;
    bool lastUnsaved = false;
    // True while the code itself changes the preset list's selection.
    bool selecting = false;
    juce::File pendingExportFile; // the file the replace question is about
    // When set, it is used instead of the native dialog.
    PresetFileChooser fileChooser;
    // A member because the asynchronous native dialog lasts only as long as this object.
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvanePresetBrowser)
};
} // namespace orl::corv
