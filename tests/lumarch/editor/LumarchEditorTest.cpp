/*
 * Drives a Lumarch editor as a user and a host would, and checks its layout, texts, pixels and
 * repaint cost. Most tests change parameters in the processor's tree, then pump the message loop
 * so that the editor can catch up before it is inspected. Where the outcome depends on the host
 * tempo, a block is processed with a fake play head between those two steps. Child components are
 * looked up by type and addressed by index, so their order in the editor is part of what these
 * tests rely on.
 */
#include "LumarchEditor.h"
#include "LumarchProcessor.h"
#include "LumarchVisualiser.h"
#include "presets/PresetManager.h"
#include "support/EditorTestSupport.h"
#include "support/IdleCost.h"
#include "support/TempHome.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace orl::corv;
using corvane::test::TestPlayHead;
using lumarch::LumarchEditor;
using orl::test::brightness;

// Before JUCE opens its display connection, which takes the window-manager atoms as it finds them.
[[maybe_unused]] const bool desktopReady = orl::test::prepareDesktop();

// GoogleTest builds a new fixture for each test, so parameters changed in one do not carry over
// into the next.
struct LumarchEditorTest : orl::test::EditorFixture<lumarch::LumarchProcessor>
{
};
} // namespace

TEST_F (LumarchEditorTest, BodyLayout)
{
    ASSERT_NE (dynamic_cast<LumarchEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 512));

    auto visualisers = orl::test::childrenOfType<lumarch::LumarchVisualiser> (*editor);
    // Counts are asserted rather than expected, because the lines that follow index into the list
    // and must not run on a shorter one.
    ASSERT_EQ (visualisers.size(), 1u);
    EXPECT_EQ (visualisers[0]->getBounds(), juce::Rectangle<int> (0, 76, 768, 80));
    EXPECT_EQ (orl::test::childrenOfType<CorvaneModeSelector> (*editor).at (0)->getBounds(), layout::modeSelector);

    auto toggles = orl::test::childrenOfType<CorvaneToggleButton> (*editor);
    ASSERT_EQ (toggles.size(), 3u); // bypass, sync, ping-pong
    EXPECT_EQ (toggles[0]->getBounds(), juce::Rectangle<int> (677, 39, 62, 24));
    EXPECT_EQ (toggles[0]->getCaption(), "BYPASS");
    EXPECT_EQ (toggles[1]->getBounds(), juce::Rectangle<int> (93, 158, 72, 22));
    EXPECT_EQ (toggles[1]->getCaption(), "SYNC");
    EXPECT_EQ (toggles[2]->getBounds(), juce::Rectangle<int> (580, 158, 100, 22));
    EXPECT_EQ (toggles[2]->getCaption(), "PING-PONG");
    EXPECT_EQ (divisionBox().getBounds(), juce::Rectangle<int> (175, 158, 96, 22));
    EXPECT_EQ (tempoCaption().getBounds(), juce::Rectangle<int> (271, 158, 299, 22));
    // Both start as true, so the check passes only if the call really writes false. The caption is
    // a passive text and must not take clicks.
    bool clicks = true, childClicks = true;
    tempoCaption().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 9u);
    // TIME and DIVISION share one position because sync shows one or the other in the same place;
    // SyncSwapsTheTimeKnobAndEnablesTheDivisionBox covers the swap. The table follows the order of
    // the child knobs.
    const struct
    {
        const char* caption;
        int x, y;
    } expected[] = {
        { "TIME", 83, 190 },
        { "DIVISION", 83, 190 },
        { "FEEDBACK", 238, 190 },
        { "TONE", 394, 190 },
        { "AGE", 550, 190 },
        { "WANDER", 83, 326 },
        { "WIDTH", 238, 326 },
        { "MIX", 394, 326 },
        { "OUTPUT", 550, 326 },
    };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (expected[i].x, expected[i].y, 140, 123)) << expected[i].caption;
        EXPECT_EQ (knobs[i]->getCaption(), expected[i].caption);
    }

    orl::test::expectPresetBarAndBrowser (*editor);
}

// Checks the formatting function alone, without the editor's state. The milliseconds are passed in
// ready-made, so the text is not expected to recompute them from division and tempo.
TEST_F (LumarchEditorTest, CaptionTexts)
{
    struct Case
    {
        bool sync;
        int division;
        float ms;
        double bpm;
        const char* text;
    };
    // The unit is chosen before rounding: 999.6 is under 1000 and stays in milliseconds although
    // it prints as 1000, while 1000.0 turns into 1.00 s. Tempos of 0, 19.9 and 1000 are treated as
    // no usable tempo, whereas 60 and 200 are shown with one decimal.
    const Case cases[] = {
        { false, 2, 450.0f, 120.0, "FREE  450 ms" },
        { true, 2, 500.0f, 120.0, "1/4 = 500 ms  /  120.0 BPM" },
        { true, 0, 4000.0f, 60.0, "1/1 = 4.00 s  /  60.0 BPM" },
        { true, 7, 375.0f, 0.0, "1/8 D = 375 ms  /  120 BPM DEFAULT" },
        { false, 0, 1000.0f, 0.0, "FREE  1.00 s" },
        { false, 0, 999.6f, 0.0, "FREE  1000 ms" },
        { false, 0, 83.33f, 0.0, "FREE  83 ms" },
        { false, 0, 2.5f, 0.0, "FREE  2 ms" }, // ties to even
        { true, 2, 500.0f, 19.9, "1/4 = 500 ms  /  120 BPM DEFAULT" },
        { true, 2, 500.0f, 1000.0, "1/4 = 500 ms  /  120 BPM DEFAULT" },
        { true, 2, 300.0f, 200.0, "1/4 = 300 ms  /  200.0 BPM" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (LumarchEditor::captionText (c.sync, c.division, c.ms, c.bpm), c.text);
}

TEST_F (LumarchEditorTest, CaptionFollowsWhatTheProcessorPublishes)
{
    // Before the first block: the constructor's 450 ms.
    EXPECT_EQ (tempoCaption().text, "FREE  450 ms");

    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    orl::test::setParameter (processor.apvts, "division", 0.0f);
    TestPlayHead head; // a stopped transport with a tempo and no position
    head.playing = false;
    // Tempo alone has to be enough: the transport neither plays nor reports a position. A whole
    // note is four beats, so 60 BPM gives 4.00 s.
    head.position = TestPlayHead::Position::none;
    head.bpm = 60.0;
    processBlock (head);
    // The block has to come first, since it publishes the new time; pumping then gives the editor
    // the chance to read it.
    orl::test::pumpMessages (250);
    EXPECT_EQ (tempoCaption().text, "1/1 = 4.00 s  /  60.0 BPM");

    // No tempo from the host: the engine runs at 120 BPM, and the caption says so.
    orl::test::setParameter (processor.apvts, "division", 7.0f);
    // A dotted eighth is 0.75 of a beat, which at the fallback of 120 BPM is 0.75 * 500 = 375 ms.
    head.hasTempo = false;
    processBlock (head);
    orl::test::pumpMessages (250);
    EXPECT_EQ (tempoCaption().text, "1/8 D = 375 ms  /  120 BPM DEFAULT");

    orl::test::setParameter (processor.apvts, "sync", 0.0f);
    orl::test::setParameter (processor.apvts, "time", 250.0f);
    processBlock (head);
    orl::test::pumpMessages (250);
    EXPECT_EQ (tempoCaption().text, "FREE  250 ms");
}

TEST_F (LumarchEditorTest, WithSyncTheStripSpacesItsRepeatsAtTheSyncedTime)
{
    // A free time of 250 ms; with sync, 1/4 at the host's 90 BPM is 60000 / 90 = 666.7 ms.
    orl::test::setParameter (processor.apvts, "time", 250.0f);
    // Sync goes on after a clearly different free time is stored, so a strip that ignored sync
    // would draw its repeats at the wrong places.
    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    orl::test::setParameter (processor.apvts, "division", 2.0f);
    TestPlayHead head;
    head.bpm = 90.0;
    processBlock (head);

    const float syncedMs = 60000.0f / 90.0f * 1.0f, freeMs = 250.0f;
    auto& visualiser = *orl::test::childrenOfType<lumarch::LumarchVisualiser> (*editor).at (0);
    const auto image = orl::test::drawPicture (visualiser, 768, 80);

    // The strip's frame: repeats from 12 % of the width, 3.2 s up to 6 % from the right end,
    // the baseline at 56 % of the height.
    const float left = 92.16f, pxPerSecond = (721.92f - 92.16f) / 3.2f, baseline = 0.56f * 80.0f;
    // At 196.8 px per second the first synced repeat falls at about x 223, while repeats at the
    // free time would fall at about 141 and 191.
    const auto repeatX = [&] (int i, float ms)
    { return left + (float) i * ms * 0.001f * pxPerSecond; };
    // Returns the highest alpha in a rectangle, both edges included, so a thin line is found even
    // if it lands a pixel beside its computed position.
    const auto strongestAlpha = [&] (float x0, float x1, float y0, float y1)
    {
        int best = 0;
        for (int x = juce::roundToInt (x0); x <= juce::roundToInt (x1); ++x)
            for (int y = juce::roundToInt (y0); y <= juce::roundToInt (y1); ++y)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getAlpha());
        return best;
    };

    // The first repeat's stem (0.9 of the 32 px swing, less 10 %) rises well above its burst.
    const float x1 = repeatX (1, syncedMs);
    // The stem reaches about 26 px above the baseline, so a band from 18 to 24 px lies inside it.
    EXPECT_GT (strongestAlpha (x1 - 1.0f, x1 + 1.0f, baseline - 24.0f, baseline - 18.0f), 30) << x1;
    // Between the dry hit's burst (ending 19.5 px after it) and the first repeat's (starting
    // 6.5 px before it) nothing rises; at 250 ms two repeats would lie there.
    ASSERT_LT (repeatX (2, freeMs), x1 - 20.0f);
    // The searched columns run from about 118 to 209 and so cover both places where the free time
    // would have drawn a repeat.
    EXPECT_EQ (strongestAlpha (left + 26.0f, x1 - 14.0f, 0.0f, baseline - 6.0f), 0);
}

TEST_F (LumarchEditorTest, SyncSwapsTheTimeKnobAndEnablesTheDivisionBox)
{
    auto& timeKnob = knob (0);
    auto& divisionKnob = knob (1);
    EXPECT_TRUE (timeKnob.isVisible());
    EXPECT_FALSE (divisionKnob.isVisible());
    EXPECT_FALSE (divisionBox().isEnabled());
    // 0.45 * 255 is 114.75; stored as 114 or 115 it reads back as 0.447 or 0.451, both inside the
    // tolerance.
    EXPECT_NEAR (divisionBox().getAlpha(), 0.45f, 0.005f); // kept as a byte

    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    // The test runs no audio block here: changing the parameter and pumping messages must be
    // enough to swap the controls.
    orl::test::pumpMessages (150);
    EXPECT_FALSE (timeKnob.isVisible());
    EXPECT_TRUE (divisionKnob.isVisible());
    EXPECT_TRUE (divisionBox().isEnabled());
    EXPECT_NEAR (divisionBox().getAlpha(), 1.0f, 0.005f);
    // Compares just the start of the text, since the time and tempo after it are covered by the
    // caption tests.
    EXPECT_TRUE (tempoCaption().text.startsWith ("1/4 = ")) << tempoCaption().text;
    // The ping-pong toggle stays at the right end of the row.
    EXPECT_EQ (orl::test::childrenOfType<CorvaneToggleButton> (*editor).at (2)->getBounds(),
               juce::Rectangle<int> (580, 158, 100, 22));

    orl::test::setParameter (processor.apvts, "sync", 0.0f);
    orl::test::pumpMessages (150);
    EXPECT_TRUE (timeKnob.isVisible());
    EXPECT_FALSE (divisionKnob.isVisible());
    EXPECT_NEAR (divisionBox().getAlpha(), 0.45f, 0.005f); // kept as a byte
}

TEST_F (LumarchEditorTest, DivisionBoxListsTheTwelveDivisions)
{
    auto& box = divisionBox();
    EXPECT_EQ (box.getTitle(), "Division");
    ASSERT_EQ (box.getNumItems(), 12);
    const char* names[] = { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32", "1/4 D", "1/8 D", "1/16 D", "1/4 T", "1/8 T", "1/16 T" };
    for (int i = 0; i < 12; ++i)
    {
        // Item ids start at 1 because a JUCE combo box uses 0 for no selection; the parameter
        // counts from 0, so id 11 has to store 10.
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), names[i]);
    }
    // A synchronous notification runs the listeners before the call returns, so the parameter can
    // be read at once without pumping messages.
    box.setSelectedId (11, juce::sendNotificationSync); // "1/8 T"
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("division")->load(), 10.0f);
}

TEST_F (LumarchEditorTest, SnapshotsAtTheDefaultsAndWithAFactoryPreset)
{
    const auto image = orl::test::snapshot (*editor, "lumarch-default.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    // The dry hit at 12 % of the strip rises above its baseline at y 76 + 0.56 x 80.
    const float baseline = 76.0f + 0.56f * 80.0f;
    // Compares the hit with the background at the same height, at x 60 to its left, so the check
    // does not depend on the exact colours of the palette.
    EXPECT_GT (brightness (orl::test::brightestNear (image, 92.16f, baseline - 10.0f, 3)),
               brightness (image.getPixelAt (60, (int) baseline - 10)) + 150.0f);
    // The sync pill's outline at its left edge, and the dimmed division box beside it.
    EXPECT_GT (brightness (image.getPixelAt (93, 169)), brightness (image.getPixelAt (88, 169)) + 40.0f);
    // The step demanded here is smaller than for the pill because the disabled box is drawn at an
    // alpha of 0.45.
    EXPECT_GT (brightness (image.getPixelAt (175, 169)), brightness (image.getPixelAt (172, 169)) + 10.0f);

    auto* manager = processor.getPresetManager();
    // Makes sure that index 10 exists before it is used below.
    ASSERT_GT (manager->getFactoryPresets().size(), 10u);
    const juce::String key = "factory:" + manager->getFactoryPresets()[10].name;
    ASSERT_EQ ((int) manager->load (key).status, 0);
    orl::test::pumpMessages (250);
    const auto loaded = orl::test::snapshot (*editor, "lumarch-preset.png");

    auto bars = orl::test::childrenOfType<CorvanePresetBar> (*editor);
    EXPECT_EQ ("factory:" + bars.at (0)->getShownName(), key);
    const char* ids[] = { "time", "division", "feedback", "tone", "age", "wander", "width", "mix", "output" };
    for (size_t i = 0; i < 9; ++i)
    {
        auto* parameter = processor.apvts.getParameter (ids[i]);
        // The parameter holds a normalised 0 to 1 value and the slider shows real units, hence the
        // conversion. The ids stand in the same order as the knobs, and the hidden one of TIME and
        // DIVISION must follow the preset too.
        EXPECT_NEAR (knob (i).getSlider().getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-3) << ids[i];
    }
    // Guards against a preset that loads its values but leaves the picture as it was.
    EXPECT_FALSE (orl::test::sameImages (image, loaded));
}

TEST_F (LumarchEditorTest, OpenEditorWithAStillPictureCostsAlmostNothing)
{
    const auto cost = orl::test::idleCost (*editor, 3000);
    // A negative share is the marker for a run without a display, where paints cannot be measured;
    // it must be tested before the limits, which it could otherwise satisfy or fail for no good
    // reason.
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    RecordProperty ("cpuShare", juce::String (cost.cpuShare, 4).toStdString());
    std::printf ("open Lumarch editor (still echo picture): %.2f %% of a core, %d paints in 3 s\n",
                 cost.cpuShare * 100.0, cost.paints);
    // With nothing changing, even one repaint counts as a failure. The processor limit of 1 %
    // allows about 30 ms of work in the 3 s.
    EXPECT_EQ (cost.paints, 0);
    EXPECT_LT (cost.cpuShare, 0.01);
}

TEST_F (LumarchEditorTest, DriftWithWanderDrawsTheStripLive)
{
    // Only the mode is changed; wander keeps its default, and the strip is expected to move on its
    // own.
    orl::test::setParameter (processor.apvts, "mode", 2.0f);
    const auto cost = orl::test::idleCost (*editor, 3000);
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    std::printf ("open Lumarch editor (live Drift picture): %.2f %% of a core, %d paints in 3 s\n",
                 cost.cpuShare * 100.0, cost.paints);
    // The 33 ms timer: about 90 frames in 3 s (a loaded machine drops some).
    EXPECT_GT (cost.paints, 45);
    // The upper limit sits just above the 91 frames the timer can deliver, so a second source of
    // repaints would exceed it, while the lower one tolerates losing about half.
    EXPECT_LE (cost.paints, 95);
}
