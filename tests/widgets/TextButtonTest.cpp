/*
 * Drives a text button and the text-field styling in two ways: mouse and key input sent through a
 * window that hosts a holder component, and off-screen renders whose pixels are read back. The
 * input tests build the component tree first and open the window last, so the window is destroyed
 * before the components it shows. Window positions match the holder's own coordinates. The render
 * checks need no window, except where the field must hold the keyboard focus to change its frame.
 */
#include "support/ScreenWindow.h"
#include "Snapshot.h"

#include "ui/CorvaneLookAndFeel.h"
#include "ui/CorvaneTextButton.h"
#include "ui/FieldLook.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace orl::corv;
using corvane::test::ScreenWindow;

// Plain filled parent for the components under test. The default 300 by 120 leaves room around
// them for positions that miss the button but still land on the holder.
class Holder : public juce::Component
{
public:
    Holder() { setSize (300, 120); }
    void paint (juce::Graphics& g) override { g.fillAll (palette::panel); }
};

TEST (CorvaneTextButton, ClicksOnlyOnAnEnabledReleaseInside)
{
    Holder holder;
    juce::Component inner;
    CorvaneTextButton button ("SAVE", 9.5f);
    holder.addAndMakeVisible (inner);
    // The layer fills the holder from its origin, so button bounds read directly as window
    // positions, and it gives the button a parent that can be disabled separately.
    inner.setBounds (0, 0, 300, 120);
    inner.addAndMakeVisible (button);
    // Covers x 20 to 99 and y 20 to 43. The right edge, 20 + 80 = 100, is already outside, while
    // (99, 43) is the last pixel inside.
    button.setBounds (20, 20, 80, 24);
    int clicks = 0;
    button.onClick = [&]
    { ++clicks; };
    ScreenWindow window (holder);

    EXPECT_EQ (button.getTitle(), "SAVE");
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    window.press ({ 50.0f, 30.0f });
    // The press alone must not fire; the count moves on release.
    EXPECT_EQ (clicks, 0);
    window.release ({ 50.0f, 30.0f });
    EXPECT_EQ (clicks, 1);

    // Pressed inside, released outside (and on the far edge, which is outside).
    window.press ({ 50.0f, 30.0f });
    window.dragTo ({ 150.0f, 30.0f });
    window.release ({ 150.0f, 30.0f });
    window.press ({ 50.0f, 30.0f });
    // No drag comes before this release, so the button has to judge the release position itself,
    // not a remembered hover state.
    window.release ({ 100.0f, 30.0f });
    EXPECT_EQ (clicks, 1);
    window.press ({ 50.0f, 30.0f });
    window.release ({ 99.0f, 43.0f });
    EXPECT_EQ (clicks, 2);

    // Disabled itself, then through its parent.
    button.setEnabled (false);
    window.click ({ 50.0f, 30.0f });
    // Enabled again before the parent is disabled, so the second click is blocked by the parent's
    // state alone.
    button.setEnabled (true);
    inner.setEnabled (false);
    window.click ({ 50.0f, 30.0f });
    EXPECT_EQ (clicks, 2);
    inner.setEnabled (true);
    window.click ({ 50.0f, 30.0f });
    // Exactly one more click: the two made while disabled were dropped, not saved up.
    EXPECT_EQ (clicks, 3);

    // Hover follows the mouse.
    window.moveTo ({ 40.0f, 30.0f });
    EXPECT_TRUE (button.isHovered());
    window.moveTo ({ 200.0f, 100.0f });
    EXPECT_FALSE (button.isHovered());
}

TEST (CorvaneTextButton, ClickLeavesTheKeyboardFocusWhereItWas)
{
    // A tab clicked while typing a search: the typing goes on into the field. The holder wants
    // the focus, as the browser that holds the tabs does.
    Holder holder;
    // JUCE offers the focus to a parent when the clicked component declines it, so a tab that
    // merely refuses focus would still take it from the field here.
    holder.setWantsKeyboardFocus (true);
    juce::TextEditor search;
    CorvaneTextButton tab ("FACTORY", 9.5f);
    holder.addAndMakeVisible (search);
    holder.addAndMakeVisible (tab);
    search.setBounds (10, 10, 150, 26);
    tab.setBounds (170, 10, 80, 26);
    int clicks = 0;
    tab.onClick = [&]
    { ++clicks; };
    ScreenWindow window (holder);

    window.click ({ 60.0f, 22.0f });
    // Focus can arrive asynchronously from the window system, so messages are pumped until it
    // does. The test stops here on failure, as the typing below depends on it.
    ASSERT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return search.hasKeyboardFocus (true); }));
    window.type ("da");
    window.click ({ 200.0f, 22.0f });
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (search.hasKeyboardFocus (true));
    EXPECT_FALSE (tab.hasKeyboardFocus (true));
    window.type ("rk");
    // Whole only if both halves reached the field in order, with the first still there and the
    // caret after it.
    EXPECT_EQ (search.getText(), "dark");
}

TEST (CorvaneTextButton, PaintsFrameAndCaptionByState)
{
    CorvaneTextButton button ("FACTORY", 9.5f);
    button.setSize (80, 24);

    auto image = corvane::test::render (button);
    // The frame's top edge runs along y 0.5: pixel row 0 holds half of the 1 px outline.
    EXPECT_GT (image.getPixelAt (40, 0).getAlpha(), 0);
    // Column 40 is the middle of the 80 px wide top edge, clear of the corners and the caption.
    const auto normalCorner = image.getPixelAt (40, 0);

    button.selected = true;
    image = corvane::test::render (button);
    EXPECT_NE (image.getPixelAt (40, 0), normalCorner);

    // Frameless with no caption: nothing at all.
    CorvaneTextButton arrow ({}, 9.5f);
    arrow.frameless = true;
    arrow.setSize (20, 20);
    // Rendered onto a transparent image, so a single faint pixel would raise the maximum above 0.
    EXPECT_EQ (corvane::test::maxAlpha (corvane::test::render (arrow), { 0, 0, 20, 20 }), 0);

    // A disabled caption is textDim at alpha 128, an enabled one opaque textSoft; enabling redraws it.
    CorvaneTextButton caption ("DELETE", 9.5f);
    caption.frameless = true;
    caption.setSize (80, 24);
    const auto enabled = corvane::test::render (caption);
    caption.setEnabled (false);
    const auto disabled = corvane::test::render (caption);
    // Finds the pixel with the highest alpha, where a glyph covers most and the colour is nearest
    // the pure text colour; antialiased edges score lower. On a tie the first pixel found stays,
    // and an empty image gives transparent black.
    const auto strongest = [] (const juce::Image& image)
    {
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };
    EXPECT_GT (strongest (enabled).getAlpha(), 128);
    EXPECT_LE (strongest (disabled).getAlpha(), 128);
    // The tolerance absorbs rounding: ARGB pixels are stored premultiplied, so at alpha 128 one
    // stored step is about 255 / 128, or 2, in the colour read back.
    EXPECT_NEAR (strongest (disabled).getRed(), palette::textDim.getRed(), 3);
    EXPECT_NEAR (strongest (disabled).getGreen(), palette::textDim.getGreen(), 3);
    EXPECT_NEAR (strongest (enabled).getRed(), palette::textSoft.getRed(), 3);
    caption.setEnabled (true);
    // The sums add whole numbers, so they compare exactly. They show that opacity and coverage are
    // back, not the colour.
    EXPECT_DOUBLE_EQ (corvane::test::alphaSum (corvane::test::render (caption)), corvane::test::alphaSum (enabled));

    // setText changes caption and title.
    button.setText ("USER");
    EXPECT_EQ (button.getText(), "USER");
    EXPECT_EQ (button.getTitle(), "USER");
}

TEST (CorvaneTextButton, SnapshotOfTheStates)
{
    Holder holder;
    holder.setSize (380, 40);
    CorvaneTextButton normal ("ALL", 9.5f), selected ("FACTORY", 9.5f), disabled ("DELETE", 9.5f),
        frameless ("X", 11.0f), longText ("RESTORE UNSAVED EDITS", 9.5f);
    selected.selected = true;
    disabled.setEnabled (false);
    frameless.frameless = true;
    int x = 8;
    for (auto* b : { &normal, &selected, &disabled, &frameless, &longText })
    {
        holder.addAndMakeVisible (*b);
        // The long caption gets the same 68 px as the short ones, so the snapshot shows how it is
        // handled when space is tight.
        b->setBounds (x, 8, b == &frameless ? 24 : 68, 24);
        x += b->getWidth() + 6;
    }
    juce::TextEditor field;
    holder.addAndMakeVisible (field);
    styleTextField (field, 13.5f);
    field.setText ("Dark Hall");
    // The width is known only after the row is laid out: x ends at 8 + 4 * 74 + 30 = 334, so the
    // holder becomes 454 wide and the field ends 10 px before its edge.
    holder.setSize (x + 120, 40);
    field.setBounds (x, 8, 110, 24);

    EXPECT_TRUE (corvane::test::writeSnapshot (corvane::test::render (holder, 2.0f), "text-buttons@2x").existsAsFile());
    field.setLookAndFeel (nullptr);
}

TEST (FieldLook, StylesAFieldOnceWithTheSharedLook)
{
    // Counts layout passes, and still calls the base so that the editor lays itself out as usual.
    struct CountingEditor : juce::TextEditor
    {
        void resized() override
        {
            ++layouts;
            juce::TextEditor::resized();
        }
        int layouts = 0;
    };
    CountingEditor field, other;
    field.setSize (200, 26);
    other.setSize (200, 26);

    styleTextField (field, 13.5f);
    auto* look = &field.getLookAndFeel();
    EXPECT_NE (dynamic_cast<detail::FieldLook*> (look), nullptr);
    EXPECT_EQ (field.getFont().getHeight(), 13.5f);
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), palette::background.darker (0.2f));
    EXPECT_EQ (field.findColour (juce::TextEditor::outlineColourId), palette::outline);
    EXPECT_EQ (field.findColour (juce::TextEditor::focusedOutlineColourId), palette::accent);
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), palette::text);
    EXPECT_EQ (field.getLeftIndent(), 8);
    EXPECT_EQ (field.getTopIndent(), 4);

    // Sizing and the first styling may both lay the field out, so the count is taken here;
    // repeating the same style must add nothing.
    const auto layoutsAfterFirst = field.layouts;
    styleTextField (field, 13.5f);
    EXPECT_EQ (field.layouts, layoutsAfterFirst);
    EXPECT_EQ (&field.getLookAndFeel(), look);

    // A different font height must still give the same look object, so the height has to be kept
    // per field.
    styleTextField (other, 12.0f);
    EXPECT_EQ (&other.getLookAndFeel(), look); // one shared instance

    // Unfocused: the fill is the darkened background and the frame is the outline colour.
    const auto image = corvane::test::render (field);
    // The field is empty, so its centre shows bare fill with no glyphs, and row 0 is the frame.
    EXPECT_EQ (image.getPixelAt (100, 13), palette::background.darker (0.2f));
    EXPECT_EQ (image.getPixelAt (100, 0), palette::outline);

    // With the keyboard focus the frame turns to the accent colour.
    {
        Holder holder;
        holder.addAndMakeVisible (field);
        field.setTopLeftPosition (10, 10);
        ScreenWindow window (holder);
        field.grabKeyboardFocus();
        ASSERT_TRUE (ScreenWindow::pumpUntil ([&]
                                              { return field.hasKeyboardFocus (true); }));
        // The render uses the field's own coordinates, so row 0 is still its top edge although it
        // now sits at (10, 10) in the holder.
        EXPECT_EQ (corvane::test::render (field).getPixelAt (100, 0), palette::accent);
        // The field outlives this block, so it leaves the holder while holder and window still
        // exist.
        holder.removeChildComponent (&field);
    }

    // Both fields let go of the shared look before they are destroyed.
    field.setLookAndFeel (nullptr);
    other.setLookAndFeel (nullptr);
}
} // namespace
