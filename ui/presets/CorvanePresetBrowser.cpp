/*
 * Builds the preset browser panel, lays it out, paints it, and keeps its lists in step with the
 * preset manager and the shared view. Search text and tab choice are written to the view, and
 * refresh() then asks the manager for matching entry indices, which the list rows, heading and
 * details read. While the browser is followed, a timer polls the manager and triggers the same
 * refresh when the current preset or its edit state changes elsewhere. The dialog mode decides
 * which controls the details column holds, so layout, painting and key handling all consult it.
 */
#include "ui/presets/CorvanePresetBrowser.h"

#include "presets/PresetFileNames.h"
#include "presets/PresetFormat.h"
#include "ui/Palette.h"
#include "ui/Typography.h"
#include "ui/FieldLook.h"

namespace orl::corv
{
using orl::presets::PresetEntry;
using orl::presets::PresetKind;

namespace
{
// Eight checks a second: quick enough to look immediate, while a tick that finds no change costs
// three reads of the manager.
constexpr int followPeriodMs = 125;

void styleList (juce::ListBox& list, int rowHeight, const juce::String& title)
{
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    list.setOutlineThickness (0);
    list.getViewport()->setScrollBarThickness (6);
    for (auto* bar : { &list.getVerticalScrollBar(), &list.getHorizontalScrollBar() })
    {
        bar->setColour (juce::ScrollBar::thumbColourId, palette::outline);
        bar->setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    }
    list.setRowHeight (rowHeight);
    list.setTitle (title);
}

void drawHeading (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour (palette::textDim);
    drawTrackedText (g, text, area.toFloat(), withKerning (serifFont (9.5f, 0), 0.3f),
                     juce::Justification::centredLeft);
}
} // namespace

// Children that depend on the dialog mode are added hidden, and setDialogMode() at the end shows
// the right ones. That call already queries the manager through updateButtons(), so the manager
// must be usable before the browser is built.
CorvanePresetBrowser::CorvanePresetBrowser (orl::presets::PresetManager& m, PresetView& v)
    : manager (m), view (v)
{
    setWantsKeyboardFocus (true);
    setTitle ("Preset browser");

    styleTextField (searchBox, 13.5f);
    searchBox.setTextToShowWhenEmpty ("Search name, category, description", palette::textDim);
    // The text is stored in the view, not in the browser, so the filter belongs to whoever shares
    // that view. Passing false keeps the list from scrolling while the user types.
    searchBox.onTextChange = [this]
    {
        view.search = searchBox.getText();
        refresh (false);
    };
    // Return loads the first match, so a preset can be found and loaded without leaving the search
    // box. With no matches it does nothing.
    searchBox.onReturnKey = [this]
    {
        if (! rows.empty())
            loadRow (0);
    };
    searchBox.onEscapeKey = [this]
    { close(); };
    addAndMakeVisible (searchBox);

    // The position in this array is the tab number stored in view.tab: ALL 0, FACTORY 1, USER 2,
    // FAVOURITES 3. refresh() and getTab() rely on the same order, so change all three together.
    int tabIndex = 0;
    for (auto* tab : { &allTab, &factoryTab, &userTab, &favouritesTab })
    {
        // tabIndex is captured by value, before the increment below; a reference would dangle once
        // the constructor returns.
        tab->onClick = [this, tabIndex]
        {
            view.tab = tabIndex;
            refresh (false);
        };
        addAndMakeVisible (*tab);
        ++tabIndex;
    }

    closeButton.frameless = true;
    closeButton.setTitle ("Close preset browser");
    closeButton.onClick = [this]
    { close(); };
    addAndMakeVisible (closeButton);

    categoryList.setModel (&categoryModel);
    presetList.setModel (&presetModel);
    styleList (categoryList, 22, "Categories");
    styleList (presetList, 24, "Presets");
    addAndMakeVisible (categoryList);
    addAndMakeVisible (presetList);

    saveButton.onClick = [this]
    { saveClicked(); };
    saveAsButton.onClick = [this]
    { openDialog (saveAsDialog); };
    renameButton.onClick = [this]
    { openDialog (renameDialog); };
    deleteButton.onClick = [this]
    { requestDelete(); };
    importButton.onClick = [this]
    { doImport(); };
    exportButton.onClick = [this]
    { doExport(); };
    restoreButton.onClick = [this]
    { restoreEdits(); };
    confirmButton.onClick = [this]
    { confirmDialog(); };
    cancelButton.onClick = [this]
    { setDialogMode (noDialog); };
    // addChildComponent() leaves these hidden; setDialogMode() chooses between the action buttons
    // and the confirm and cancel pair.
    for (auto* button : { &saveButton, &saveAsButton, &renameButton, &deleteButton, &importButton, &exportButton,
                          &restoreButton, &confirmButton, &cancelButton })
        addChildComponent (*button);

    styleTextField (nameField, 13.5f);
    nameField.setInputRestrictions (orl::presets::maxFieldLength);
    nameField.onReturnKey = [this]
    { confirmDialog(); };
    nameField.onEscapeKey = [this]
    { setDialogMode (noDialog); };
    addChildComponent (nameField);

    styleTextField (descriptionField, 13.5f);
    // Long text wraps, but Return adds no line break, so a typed description stays one paragraph.
    descriptionField.setMultiLine (true, true);
    descriptionField.setReturnKeyStartsNewLine (false);
    descriptionField.setInputRestrictions (orl::presets::maxDescriptionLength);
    descriptionField.setTextToShowWhenEmpty ("Description (optional)", palette::textDim);
    addChildComponent (descriptionField);

    // Editable, so a new category can be typed as well as picked; openDialog() fills in the known
    // ones.
    categoryBox.setEditableText (true);
    categoryBox.setTextWhenNothingSelected ("Category");
    addChildComponent (categoryBox);

    // Must follow the setup above, because it shows, lays out and enables the children just added.
    setDialogMode (noDialog);
    setVisible (false);
}

// The file callbacks hold a SafePointer as well, so an answer that arrives after destruction finds
// null and is dropped.
CorvanePresetBrowser::~CorvanePresetBrowser()
{
    stopTimer();
    chooser.reset();
    for (auto* field : { &searchBox, &nameField, &descriptionField })
        field->setLookAndFeel (nullptr);
}

// An index outside 1 to 3 gives the ALL tab, so the reference is valid for whatever number is
// passed.
CorvaneTextButton& CorvanePresetBrowser::getTab (int index) noexcept
{
    switch (index)
    {
        case 1: return factoryTab;
        case 2: return userTab;
        case 3: return favouritesTab;
        default: return allTab;
    }
}

juce::String CorvanePresetBrowser::currentKey() const
{
    return manager.currentPreset().key;
}

// onClose runs last, when the timer has stopped and the panel is already hidden. The view's
// search, category and tab are left alone, so the same filter applies next time.
void CorvanePresetBrowser::close()
{
    stopTimer();
    setVisible (false);
    if (onClose)
        onClose();
}

void CorvanePresetBrowser::startFollowing()
{
    startTimer (followPeriodMs);
}

void CorvanePresetBrowser::setFileChooser (PresetFileChooser newChooser)
{
    fileChooser = std::move (newChooser);
}

//==============================================================================
void CorvanePresetBrowser::resized()
{
    // Works inward from the edges: a 44 pixel header, then three columns separated by 16 pixel
    // gaps. The sizes are clamped so that a very small panel yields empty rectangles instead of
    // negative ones.
    const int w = getWidth();
    const int h = getHeight();
    juce::Rectangle<int> a (12, 0, juce::jmax (w - 24, 0), juce::jmax (h, 0));
    a.removeFromTop (44);
    auto top = juce::Rectangle<int> (12, 7, a.getWidth(), juce::jmax (juce::jmin (h, 44) - 14, 0));

    closeButton.setBounds (top.removeFromRight (24));
    top.removeFromRight (8);
    // About 200 pixels are set aside for the search box before the tabs share the rest. At a width
    // of 500, 444 remain beside the close button, so a tab gets (444 - 200) / 4 - 4 = 57 and the
    // search box ends up 174 wide. At 900 the tabs stop at their limit of 84 and the search box
    // takes the surplus.
    const int tab = juce::jlimit (52, 84, (top.getWidth() - 200) / 4 - 4);
    favouritesTab.setBounds (top.removeFromRight (tab + 18));
    top.removeFromRight (4);
    // Tabs are cut off from the right, so they are listed in reverse to read ALL, FACTORY, USER,
    // FAVOURITES.
    for (auto* button : { &userTab, &factoryTab, &allTab })
    {
        button->setBounds (top.removeFromRight (tab));
        top.removeFromRight (4);
    }
    top.removeFromRight (8);
    searchBox.setBounds (top);

    auto body = a;
    body.removeFromTop (10);
    body.removeFromBottom (10);

    auto categoryColumn = body.removeFromLeft (juce::jlimit (110, 170, w / 5));
    categoryHeading = categoryColumn.removeFromTop (16);
    categoryColumn.removeFromTop (4);
    categoryList.setBounds (categoryColumn);

    body.removeFromLeft (16);
    detailsArea = body.removeFromRight (juce::jlimit (200, 280, w / 3));
    body.removeFromRight (16);
    presetColumn = body;
    auto presets = presetColumn;
    presetHeading = presets.removeFromTop (16);
    presets.removeFromTop (4);
    presetList.setBounds (presets);

    // Comes last because it divides up the detailsArea set above.
    layoutDialog();
}

// Places the controls of the current mode in the details column. It runs on a resize and on each
// mode change, since the status area moves with the mode too.
void CorvanePresetBrowser::layoutDialog()
{
    const auto d = detailsArea;
    // The 84 pixels hold three 24 pixel rows with two 6 pixel gaps. placeRow() takes a gap after
    // the third row as well, but the strip is empty by then and removeFromTop() yields nothing.
    auto strip = d.withTop (d.getBottom() - juce::jmin (d.getHeight(), 84));
    const int stripTop = strip.getY();
    // The right button gets what is left, so an odd width loses no pixel: 281 splits into 137, a
    // gap of 6, and 138.
    const int half = (d.getWidth() - 6) / 2;

    auto placeRow = [&] (CorvaneTextButton& left, CorvaneTextButton& right)
    {
        auto row = strip.removeFromTop (24);
        strip.removeFromTop (6);
        left.setBounds (row.removeFromLeft (juce::jmin (half, d.getWidth())));
        row.removeFromLeft (6);
        right.setBounds (row);
    };

    if (dialogMode == noDialog)
    {
        placeRow (saveButton, saveAsButton);
        placeRow (renameButton, deleteButton);
        placeRow (importButton, exportButton);
        // Ends 10 pixels above the button rows; the status text in this mode ends another 4 pixels
        // above it.
        restoreButton.setBounds (d.getX(), stripTop - 34, d.getWidth(), 24);
    }
    else
    {
        // Skips two rows of 30, so confirm and cancel sit where IMPORT and EXPORT are without a
        // dialog.
        strip.removeFromTop (60);
        placeRow (confirmButton, cancelButton);

        auto form = d.withTrimmedTop (juce::jmin (24, d.getHeight()));
        nameField.setBounds (form.removeFromTop (28));
        form.removeFromTop (8);
        categoryBox.setBounds (form.removeFromTop (26));
        form.removeFromTop (8);
        // Fills the space down to the status area, at least 40 pixels if the form has them. With
        // stripTop at 370 and the form at 148, the height is 370 - 148 - 40 = 182, which ends at
        // 330, exactly where the status area begins.
        descriptionField.setBounds (form.removeFromTop (
            juce::jmin (form.getHeight(), juce::jmax (stripTop - form.getY() - 40, 40))));
    }

    statusArea = { d.getX(), stripTop - (dialogMode == noDialog ? 74 : 40), d.getWidth(), 36 };
}

//==============================================================================
void CorvanePresetBrowser::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // The shadow is the panel's own shape moved down 3 pixels; the background drawn next covers
    // all but its lower edge.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 128));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 3.0f, (float) w, (float) h), 6.0f);
    g.setColour (palette::background.withAlpha ((juce::uint8) 251));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h), 6.0f);
    g.setColour (palette::outline);
    // The half pixel inset centres the 1 pixel stroke on whole pixels, which keeps the straight
    // edges sharp.
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0)),
                            6.0f, 1.0f);

    g.setColour (palette::divider);
    g.fillRect (12, 44, w - 24, 1);
    // Both vertical lines run in the middle of the 16 pixel column gaps, from 10 pixels below the
    // header to 10 above the bottom, matching the margins in resized().
    g.fillRect (presetColumn.getX() - 8, 54, 1, h - 64);
    g.fillRect (detailsArea.getX() - 8, 54, 1, h - 64);

    drawHeading (g, "CATEGORY", categoryHeading);
    drawHeading (g, presetHeadingText(), presetHeading);

    paintDetails (g);
}

juce::String CorvanePresetBrowser::presetHeadingText() const
{
    return juce::String ((int) rows.size()) + (rows.size() == 1 ? " PRESET" : " PRESETS");
}

juce::String CorvanePresetBrowser::dialogTitle() const
{
    switch (dialogMode)
    {
        case noDialog: return {};
        case saveAsDialog: return "SAVE AS NEW USER PRESET";
        case renameDialog: return "RENAME USER PRESET";
        case deleteDialog: return "DELETE USER PRESET";
        case replaceExportDialog: return "REPLACE EXPORTED FILE";
        // Covers overwriteDialog, and also any unknown number, since the mode is kept as a plain
        // int.
        default: return "OVERWRITE USER PRESET";
    }
}

// Static and free of browser state, so the text can be checked without painting. The author is
// added for user presets only.
CorvanePresetBrowser::Details CorvanePresetBrowser::detailsOf (const PresetEntry& e)
{
    const bool isUser = e.kind == PresetKind::user;
    const auto& info = e.info;

    Details details;
    details.label = isUser ? "USER PRESET" : "FACTORY PRESET";
    details.name = info.name;
    details.category = info.category.toUpperCase();

    auto& block = details.block;
    block.setLineSpacing (2.0f);
    block.setJustification (juce::Justification::left);
    block.setWordWrap (juce::AttributedString::byWord);
    if (info.description.isNotEmpty())
        block.append (info.description + "\n", serifFont (13.0f, 0), palette::textSoft);
    // The extra line break separates this from a description: "Warm" and "Pads" give "Warm", an
    // empty line, then "Use: Pads". The juce::String wrapper is needed because two C string
    // literals cannot be joined with +.
    if (info.intendedUse.isNotEmpty())
        block.append ((info.description.isNotEmpty() ? "\n" : "") + juce::String ("Use: ") + info.intendedUse + "\n",
                      serifFont (12.5f, juce::Font::italic), palette::textDim);
    if (info.description.isEmpty() && info.intendedUse.isEmpty())
        block.append (isUser ? "Your preset." : "Starting point with the default settings.", serifFont (13.0f, 0),
                      palette::textDim);
    if (isUser && info.author.isNotEmpty())
        block.append ("\nBy " + info.author, serifFont (12.0f, 0), palette::textDim);
    return details;
}

// A dialog replaces the preset details, while the status text is drawn in either case. Save-as and
// rename need just a heading here, because their fields are child components.
void CorvanePresetBrowser::paintDetails (juce::Graphics& g)
{
    auto d = detailsArea;

    if (dialogMode != noDialog)
    {
        drawHeading (g, dialogTitle(), d.removeFromTop (juce::jmin (d.getHeight(), 16)));

        if (dialogMode == deleteDialog || dialogMode == overwriteDialog || dialogMode == replaceExportDialog)
        {
            d.removeFromTop (10);
            g.setColour (palette::text);
            g.setFont (serifFont (14.0f, 0));
            g.drawFittedText (dialogText, d.withHeight (juce::jmin (d.getHeight(), 90)), juce::Justification::topLeft, 5, 1.0f);
        }
    }
    else if (const auto* e = selectedEntry())
    {
        const auto details = detailsOf (*e);
        drawHeading (g, details.label, d.removeFromTop (16));
        d.removeFromTop (2);

        g.setColour (palette::text);
        g.setFont (serifFont (19.0f, 0));
        g.drawFittedText (details.name, d.removeFromTop (28), juce::Justification::centredLeft, 1, 0.75f);

        if (details.category.isNotEmpty())
        {
            g.setColour (palette::accent);
            drawTrackedText (g, details.category, d.removeFromTop (16).toFloat(),
                             withKerning (serifFont (9.5f, 0), 0.25f), juce::Justification::centredLeft);
        }
        d.removeFromTop (8);

        // Stops 4 pixels above the status area so the two texts do not overlap; the jmax keeps the
        // height from going negative in a short panel.
        const auto blockArea = d.withBottom (juce::jmax (d.getY(), statusArea.getY() - 4));
        details.block.draw (g, blockArea.toFloat());
    }

    if (statusText.isNotEmpty())
    {
        g.setColour (statusIsError ? palette::accentBright : palette::textSoft);
        g.setFont (serifFont (12.0f, 0));
        g.drawFittedText (statusText, statusArea, juce::Justification::bottomLeft, 3, 0.9f);
    }
}

//==============================================================================
bool CorvanePresetBrowser::keyPressed (const juce::KeyPress& key)
{
    // Receives keys that the focused child did not use. Escape backs out one level at a time,
    // first the dialog and then the browser. Return closes the browser when no dialog is open and
    // is otherwise passed on, so it cannot confirm a deletion from here.
    const auto mods = key.getModifiers();
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());

    if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (dialogMode != noDialog)
            setDialogMode (noDialog);
        else
            close();
        return true;
    }
    if (plain && key.getKeyCode() == juce::KeyPress::returnKey && dialogMode == noDialog)
    {
        close();
        return true;
    }
    return false;
}

// Polling catches changes made outside the browser, such as a step from the preset bar. Comparing
// the key and both edit flags first avoids rebuilding the lists on idle ticks.
void CorvanePresetBrowser::timerCallback()
{
    const auto key = currentKey();
    const bool nowModified = manager.isModified();
    const bool nowUnsaved = manager.hasUnsavedEdits();
    if (key == lastKey && nowModified == lastModified && nowUnsaved == lastUnsaved)
        return;

    lastKey = key;
    lastModified = nowModified;
    lastUnsaved = nowUnsaved;
    // The lists are not rebuilt under an open dialog.
    if (dialogMode == noDialog)
        refresh (false);
}

// Repaints just the status area, whose place depends on the dialog mode, so set the mode before
// calling this.
void CorvanePresetBrowser::setStatus (const juce::String& message, bool isError)
{
    statusText = message;
    statusIsError = isError;
    repaint (statusArea);
}

//==============================================================================
const PresetEntry* CorvanePresetBrowser::entryForRow (int row)
{
    // Translates in two steps: with rows { 4, 9, 15 }, row 2 means entries()[15]. The second range
    // check matters because rows dates from the last refresh() and the manager's list may have
    // become shorter. The pointer leads into that list, so copy what you need before calling
    // anything that may change it.
    if (row < 0 || row >= (int) rows.size())
        return nullptr;
    const auto& all = manager.entries();
    const auto index = rows[(size_t) row];
    if (index < 0 || index >= (int) all.size())
        return nullptr;
    return &all[(size_t) index];
}

// The highlighted row wins. Without one, the current preset is used even when the filter hides it,
// so the details and buttons still have a subject. Null means neither exists.
const PresetEntry* CorvanePresetBrowser::selectedEntry()
{
    if (const auto* e = entryForRow (presetList.getSelectedRow (0)))
        return e;
    return manager.findEntry (currentKey());
}

void CorvanePresetBrowser::loadRow (int row)
{
    const auto* e = entryForRow (row);
    if (e == nullptr)
        return;

    const auto result = manager.load (e->key);
    statusText = result.message;
    // Anything but ok is coloured as an error, as in showFileResult().
    statusIsError = result.status != orl::presets::PresetStatus::ok;
    repaint (statusArea);

    // ListBox reports selections made by code to the model's selectedRowsChanged() too; the flag
    // marks this one as the browser's own. The row is selected even if loading failed, so the
    // details match the message.
    selecting = true;
    presetList.selectRow (row, true, true);
    selecting = false;
    updateButtons();
    repaint();
}

void CorvanePresetBrowser::refresh (bool scrollToCurrent)
{
    // The category is checked before filtering: one that has vanished, say after its last preset
    // was deleted, would otherwise stay in the view as the active filter.
    categories = manager.categories();
    if (view.category.isNotEmpty() && ! categories.contains (view.category))
        view.category = {};

    rows = manager.filter (view.search, view.category, view.tab);

    int tabIndex = 0;
    for (auto* tab : { &allTab, &factoryTab, &userTab, &favouritesTab })
    {
        const bool selected = view.tab == tabIndex++;
        // Repaints only the tabs whose state flips, normally the old and the new one.
        if (tab->selected != selected)
        {
            tab->selected = selected;
            tab->repaint();
        }
    }

    categoryList.updateContent();
    categoryList.repaint();
    // Must come after rows is replaced and before selectRow(), because ListBox ignores rows beyond
    // the count it last read.
    presetList.updateContent();

    // Finds the row that shows the current preset. With rows { 4, 9, 15 } and index 9 the position
    // is 1; if the filter leaves out 9, or the manager has no such key, it stays -1 and the
    // selection is cleared.
    const int currentIndex = manager.indexOf (currentKey());
    int position = -1;
    for (int i = 0; i < (int) rows.size(); ++i)
        if (currentIndex >= 0 && rows[(size_t) i] == currentIndex)
            position = i;

    selecting = true;
    if (position < 0)
        presetList.deselectAllRows();
    else
    {
        // The second argument means "do not scroll", hence the negation: a refresh from the timer
        // or the filter does not pull the list away from where the user is looking.
        presetList.selectRow (position, ! scrollToCurrent, true);
        if (scrollToCurrent)
            presetList.scrollToEnsureRowIsOnscreen (position);
    }
    selecting = false;

    updateButtons();
    repaint();
}

// SAVE follows the current preset, while RENAME, DELETE and EXPORT follow the selection, and these
// can differ. Factory presets can be exported but not renamed or deleted.
void CorvanePresetBrowser::updateButtons()
{
    const auto* e = selectedEntry();
    const auto current = manager.currentPreset();
    // The kind alone is not enough: without a key there is no preset to save to.
    const bool currentIsUser = current.kind == PresetKind::user && current.key.isNotEmpty();
    const bool selectionIsUser = e != nullptr && e->kind == PresetKind::user;

    saveButton.setEnabled (currentIsUser);
    renameButton.setEnabled (selectionIsUser);
    deleteButton.setEnabled (selectionIsUser);
    exportButton.setEnabled (e != nullptr);
    saveAsButton.setEnabled (true);
    importButton.setEnabled (true);
    restoreButton.setVisible (dialogMode == noDialog && manager.hasUnsavedEdits());
    restoreButton.setText ("RESTORE UNSAVED EDITS");
}
} // namespace orl::corv
