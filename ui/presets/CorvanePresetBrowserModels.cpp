// The browser's two list models: categories, and presets with their favourite column.
#include "ui/presets/CorvanePresetBrowser.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
using orl::presets::PresetKind;

namespace
{
// Clicks left of this x land in the favourite star column.
constexpr int starColumnWidth = 22;

// True while a button or touch is held on any input source, which lets selectedRowsChanged tell a
// click from a key move.
bool anyMouseButtonDown()
{
    return juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}
} // namespace

//==============================================================================
int CorvanePresetBrowser::CategoryModel::getNumRows()
{
    // Row 0 is the added "All" row, so categories[i] sits at row i + 1; three categories give four
    // rows.
    return owner->categories.size() + 1;
}

void CorvanePresetBrowser::CategoryModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A row equal to size() is valid because of that shift: with three categories, row 3 reads
    // categories[2].
    if (row < 0 || row > owner->categories.size())
        return;

    const auto text = row == 0 ? juce::String ("All") : owner->categories[row - 1];
    // The highlight follows the shared view, not the list's own selection, whose flag is ignored
    // here. An empty category stands for "All".
    const bool chosen = row == 0 ? owner->view.category.isEmpty() : owner->view.category == text;

    if (chosen)
    {
        g.setColour (palette::accent.withAlpha ((juce::uint8) 41));
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 1.0f, (float) width, (float) height - 2.0f), 3.0f);
    }
    g.setColour (chosen ? palette::accentBright : palette::textSoft);
    g.setFont (serifFont (13.0f, 0));
    g.drawFittedText (text, { 8, 0, width - 12, height }, juce::Justification::centredLeft, 1, 0.8f);
}

void CorvanePresetBrowser::CategoryModel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    if (row < 0 || row > owner->categories.size())
        return;
    // Store "All" as an empty string, never as its label, since paintListBoxItem and the preset
    // rows test for emptiness.
    owner->view.category = row == 0 ? juce::String() : owner->categories[row - 1];
    owner->refresh (false);
}

//==============================================================================
int CorvanePresetBrowser::PresetModel::getNumRows()
{
    return (int) owner->rows.size();
}

juce::String CorvanePresetBrowser::PresetModel::getNameForRow (int row)
{
    if (const auto* e = owner->entryForRow (row))
        return e->info.name;
    return {};
}

void CorvanePresetBrowser::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool rowIsSelected)
{
    const auto* e = owner->entryForRow (row);
    if (e == nullptr)
        return;

    const bool current = e->key == owner->currentKey();
    if (rowIsSelected || current)
    {
        // Selection wins over current: a row that is both gets the stronger alpha, 51, and a
        // current but unselected row gets 26.
        g.setColour (palette::accent.withAlpha ((juce::uint8) (rowIsSelected ? 51 : 26)));
        g.fillRoundedRectangle (juce::Rectangle<float> (0.0f, 1.0f, (float) w, (float) h - 2.0f), 3.0f);
    }

    juce::Path star;
    // With its centre at 11.5 and an outer radius of 5.5, the star spans x 6 to 17, inside the
    // 22-pixel click column.
    star.addStar ({ 11.5f, (float) h * 0.5f }, 5, 2.42f, 5.5f, 0.0f);
    if (owner->manager.isFavourite (e->key))
    {
        g.setColour (palette::accent);
        g.fillPath (star);
    }
    else
    {
        g.setColour (palette::textDim.withAlpha ((juce::uint8) 140));
        g.strokePath (star, juce::PathStrokeType (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // Width still free for text starting at x = 24, with 4 pixels kept at the right edge. The tag
    // and the category each take their share from the right, and the name gets the rest. For a
    // user preset at w = 400, room goes 372, 332, then 172 once a 160-pixel category is taken.
    int room = w - 28;
    if (e->kind == PresetKind::user)
    {
        const int m = juce::jmin (room, 40);
        g.setColour (palette::textDim);
        drawTrackedText (g, "USER", juce::Rectangle<int> (24 + room - m, 0, m, h).toFloat(),
                         withKerning (serifFont (8.5f, 0), 0.3f), juce::Justification::centredRight);
        room -= m;
    }

    // The category is shown only when the list isn't already filtered to one and the row is wider
    // than 300 pixels.
    if (owner->view.category.isEmpty() && e->info.category.isNotEmpty() && w > 300)
    {
        // Two fifths of the row, at most 220 pixels and never more than what the tag left.
        const int c = juce::jmin (2 * w / 5, 220, room);
        g.setColour (palette::textDim);
        g.setFont (serifFont (12.0f, juce::Font::italic));
        g.drawFittedText (e->info.category, { 24 + room - c, 0, juce::jmax (c - 6, 0), h },
                          juce::Justification::centredRight, 1, 0.8f);
        room -= c;
    }

    g.setColour (current ? palette::accentBright : palette::text);
    g.setFont (serifFont (14.0f, 0));
    g.drawFittedText (e->info.name, { 24, 0, juce::jmax (room - 4, 0), h }, juce::Justification::centredLeft, 1, 0.85f);
}

void CorvanePresetBrowser::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.x >= starColumnWidth)
    {
        owner->loadRow (row);
        return;
    }

    const auto* e = owner->entryForRow (row);
    if (e == nullptr)
        return;
    // Take the key by value before changing the favourite, so nothing after setFavourite needs to
    // read through e.
    const auto key = e->key;
    owner->manager.setFavourite (key, ! owner->manager.isFavourite (key));
    // On the favourites tab a toggle changes which rows belong in the list, so it is rebuilt; on
    // other tabs only this row's star looks different.
    if (owner->view.tab == 3)
        owner->refresh (false);
    else
        owner->presetList.repaintRow (row);
}

void CorvanePresetBrowser::PresetModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    // Double-clicking a star must neither load the preset nor close the browser.
    if (event.x < starColumnWidth)
        return;
    owner->loadRow (row);
    owner->close();
}

void CorvanePresetBrowser::PresetModel::selectedRowsChanged (int lastRowSelected)
{
    // The list takes the focus on mouse-down, before a click changes the selection; the
    // click itself loads (or toggles a star), so only key moves load from here.
    const bool listHasFocus = owner->presetList.hasKeyboardFocus (true);
    if (lastRowSelected >= 0 && listHasFocus && ! owner->selecting && ! anyMouseButtonDown())
        owner->loadRow (lastRowSelected);
    // Runs even when nothing was loaded, as the selection has still changed.
    owner->repaint();
}

void CorvanePresetBrowser::PresetModel::returnKeyPressed (int)
{
    // The row needs no loading here, because moving to it by key already did that in
    // selectedRowsChanged.
    owner->close();
}
} // namespace orl::corv
