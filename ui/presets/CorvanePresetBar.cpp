/*
 * Shows the current preset's name and a badge, steps through presets with two arrows and asks its
 * owner to open the browser when the name is clicked. The bar keeps no preset state of its own
 * beyond the text it last showed: a timer polls the manager and repaints on a difference, so loads
 * and edits made elsewhere appear too. Stepping follows the filter held in the shared view, so the
 * arrows walk the same rows that filter selects. Messages and the browser request leave through
 * callbacks, which may be unset.
 */
#include "ui/presets/CorvanePresetBar.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
using orl::presets::PresetResult;
using orl::presets::PresetStatus;

namespace
{
constexpr int arrowWidth = 18;
constexpr int stripHeight = 26;
constexpr int refreshPeriodMs = 100;

juce::Path chevron (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    p.lineTo (c);
    return p;
}
} // namespace

CorvanePresetBar::CorvanePresetBar (orl::presets::PresetManager& m, PresetView& v) : manager (m), view (v)
{
    for (auto* button : { &previousButton, &nextButton })
    {
        button->frameless = true;
        addAndMakeVisible (*button);
    }
    previousButton.onClick = [this]
    { step (-1); };
    nextButton.onClick = [this]
    { step (+1); };
    previousButton.setTitle ("Previous preset");
    nextButton.setTitle ("Next preset");
    setTitle ("Presets");

    // Fills in the name and badge before the first tick, so the first paint already has them.
    refreshStatus();
    startTimer (refreshPeriodMs);
}

CorvanePresetBar::~CorvanePresetBar()
{
    stopTimer();
}

void CorvanePresetBar::refreshStatus()
{
    const auto key = manager.currentPreset().key;
    const bool isCustom = key.isEmpty();
    // With no current key there is no preset to differ from, so a custom state never counts as
    // modified.
    const bool nowModified = ! isCustom && manager.isModified();

    juce::String name = "Custom";
    if (! isCustom)
        name = manager.currentPreset().name + (nowModified ? " *" : "");

    juce::String nowBadge;
    // The first match wins: an edited user preset reads MODIFIED, not USER. A listed entry whose
    // factoryIndex is 0 gets no badge at all.
    if (nowModified)
        nowBadge = "MODIFIED";
    else if (isCustom)
        nowBadge = "CUSTOM";
    else if (manager.isCurrentUserPreset())
        nowBadge = "USER";
    else if (const auto* entry = manager.findEntry (key); entry != nullptr && entry->factoryIndex > 0)
        nowBadge = entry->info.category.toUpperCase();

    if (name == shownName && nowBadge == badge && nowModified == modified)
        return;

    shownName = name;
    badge = nowBadge;
    modified = nowModified;
    repaint();
}

// Finds the current preset's place among the filtered rows, moves one row in the given direction
// and loads what is there. Rows hold indices into the manager's entries, so the position in the
// list and the entry index are different numbers.
PresetResult CorvanePresetBar::stepResult (int direction)
{
    // A filter that matches nothing would leave the arrows dead, so stepping falls back to an
    // empty search and category on tab 0.
    auto rows = manager.filter (view.search, view.category, view.tab);
    if (rows.empty())
        rows = manager.filter ({}, {}, 0);
    if (rows.empty())
        return PresetResult::failure (PresetStatus::notFound, "No presets to step through.");

    const int count = (int) rows.size();
    const int currentIndex = manager.indexOf (manager.currentPreset().key);
    int position = -1;
    for (int i = 0; i < count; ++i)
        if (rows[(size_t) i] == currentIndex && currentIndex >= 0)
            position = i;

    int target = 0;
    // Wraps at both ends. With 5 rows, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, where the
    // added count is needed because % keeps the minus sign; stepping on from 4 gives 0. When the
    // current preset is not among the rows, back enters at the last row and forward at the first.
    if (position >= 0)
        target = ((position + direction) % count + count) % count;
    else
        target = direction <= 0 ? count - 1 : 0;

    const auto& all = manager.entries();
    const auto index = rows[(size_t) target];
    if (index < 0 || index >= (int) all.size())
        return PresetResult::failure (PresetStatus::notFound, "No presets to step through.");
    // A copy, so the argument does not refer into the entry list while the manager loads.
    const auto key = all[(size_t) index].key;
    return manager.load (key);
}

void CorvanePresetBar::step (int direction)
{
    const auto result = stepResult (direction);
    if (onMessage)
        onMessage (result.message);
    // Shows the outcome at once instead of up to 100 ms later on the next tick.
    refreshStatus();
}

void CorvanePresetBar::timerCallback()
{
    refreshStatus();
}

void CorvanePresetBar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The left arrow takes its width first and the right one what remains, so they never overlap:
    // a bar 161 wide gives 18 and 18 with 121 for the name, one 30 wide gives 18 and 12 with none.
    const int left = juce::jmin (w, arrowWidth);
    const int n = juce::jmin (w - left, arrowWidth);
    previousButton.setBounds (0, 0, left, juce::jmin (h, stripHeight));
    nextButton.setBounds (w - n, 0, n, juce::jmin (h, stripHeight));
    nameArea = { left + 2, 0, juce::jmax (0, w - left - n - 4), juce::jmax (0, juce::jmin (h, stripHeight)) };
}

void CorvanePresetBar::paint (juce::Graphics& g)
{
    const auto area = nameArea.toFloat();
    // The half-pixel inset puts the 1 px outline on whole pixels, which keeps it sharp.
    const juce::Rectangle<float> p (area.getX() + 0.5f, area.getY() + 0.5f,
                                    juce::jmax (0.0f, area.getWidth() - 1.0f), juce::jmax (0.0f, area.getHeight() - 1.0f));

    g.setColour (palette::panel.withAlpha ((juce::uint8) 235));
    g.fillRoundedRectangle (p, 4.0f);
    g.setColour (nameHovered ? palette::accent.withAlpha ((juce::uint8) 204) : palette::outline);
    g.drawRoundedRectangle (p, 4.0f, 1.0f);

    // The marker comes off here because it is drawn separately in the accent colour. Testing
    // modified first keeps a " *" that belongs to an unedited preset's own name.
    auto text = shownName;
    if (modified && text.endsWith (" *"))
        text = text.dropLastCharacters (2);

    // Leaves room for the padding, the chevron and, when modified, the star: a 120 px pill gives
    // the name 86 px, or 76 with the star.
    float textWidth = juce::jmax (juce::jmax (p.getWidth() - 20.0f, 0.0f) - 14.0f, 0.0f);
    if (modified)
        textWidth -= 10.0f;
    const juce::Rectangle<float> t (p.getX() + 10.0f, p.getY(), textWidth, p.getHeight());

    const auto font = serifFont (14.0f, 0);
    g.setFont (font);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, t.getX(), t.getY(), t.getWidth(), t.getHeight(),
                          juce::Justification::centredLeft, 1, 0.85f);
    g.setColour (palette::text);
    glyphs.draw (g);

    if (modified)
    {
        // Measured from the laid-out glyphs, so the star follows the name even when it was
        // squeezed or shortened to fit.
        const auto right = glyphs.getBoundingBox (0, -1, true).getRight();
        g.setColour (palette::accent);
        g.drawText ("*", juce::Rectangle<float> (right + 3.0f, t.getY(), 10.0f, t.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    const juce::PathStrokeType thin (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto cx = p.getRight() - 12.0f;
    const auto cy = p.getCentreY();
    g.setColour (palette::textSoft);
    g.strokePath (chevron ({ cx - 4.0f, cy - 2.0f }, { cx, cy + 2.2f }, { cx + 4.0f, cy - 2.0f }), thin);

    const juce::PathStrokeType arrow (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (auto* button : { &previousButton, &nextButton })
    {
        const auto c = button->getBounds().toFloat().getCentre();
        // The sign turns the chevron: the tip lies at c.x - s, to the left for the previous button
        // and to the right for the next.
        const float s = button == &previousButton ? 2.5f : -2.5f;
        g.strokePath (chevron ({ c.x + s, c.y - 4.5f }, { c.x - s, c.y }, { c.x + s, c.y + 4.5f }), arrow);
    }

    // The badge sits below the 26 px strip, so a bar too low to hold it leaves it out; at a height
    // of 42 it has 16 px.
    if (getHeight() > 32 && badge.isNotEmpty())
    {
        g.setColour (modified ? palette::accent : palette::textDim);
        drawTrackedText (g, badge,
                         juce::Rectangle<float> (20.0f, 26.0f, (float) juce::jmax (getWidth() - 40, 0),
                                                 (float) juce::jmax (getHeight() - 26, 0)),
                         withKerning (serifFont (9.5f, 0), 0.3f), juce::Justification::centredRight);
    }
}

void CorvanePresetBar::mouseMove (const juce::MouseEvent& e)
{
    // Only crossing the edge of the name area changes the cursor and repaints; moves within it
    // cost nothing.
    const bool hovered = nameArea.contains (e.getPosition());
    if (hovered == nameHovered)
        return;
    nameHovered = hovered;
    setMouseCursor (hovered ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void CorvanePresetBar::mouseExit (const juce::MouseEvent&)
{
    if (! nameHovered)
        return;
    nameHovered = false;
    repaint();
}

void CorvanePresetBar::mouseUp (const juce::MouseEvent& e)
{
    // Acts on release, so a press on the name can still be called off by dragging away before
    // letting go.
    if (nameArea.contains (e.getPosition()) && onOpenBrowser)
        onOpenBrowser();
}
} // namespace orl::corv
