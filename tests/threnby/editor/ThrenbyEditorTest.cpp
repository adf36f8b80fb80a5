/*
 * Opens the Threnby editor on a real processor and checks it from outside: bounds and captions of
 * its children, the tempo caption, the swap of the rate and division knobs, and the pixels drawn.
 * Changes enter through parameters or through audio blocks with a fake play head, and the editor
 * picks them up on the message loop, so tests pump messages before they look at its controls.
 * Children are found by type and index, which makes their order part of what is tested. Expected
 * curve heights come from modeGains, the function that gives the gains for a mode and phase.
 */
#include "RhythmShapes.h"
#include "ThrenbyEditor.h"
#include "ThrenbyProcessor.h"
#include "ThrenbyVisualiser.h"
#include "presets/PresetManager.h"
#include "support/EditorTestSupport.h"
#include "support/IdleCost.h"
#include "support/TempHome.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace orl::corv;
using corvane::test::TestPlayHead;
using orl::test::brightness;
using threnby::ThrenbyEditor;

// Initialised for its side effect, ahead of the fixtures that build an editor. Nothing reads the
// value, hence the attribute.
[[maybe_unused]] const bool desktopReady = orl::test::prepareDesktop();

// Gives the shared fixture a plain class name, which TEST_F needs. The body is empty because
// editor, processor, knob, divisionBox, tempoCaption and processBlock are all inherited.
struct ThrenbyEditorTest : orl::test::EditorFixture<threnby::ThrenbyProcessor>
{
};
} // namespace

TEST_F (ThrenbyEditorTest, BodyLayout)
{
    ASSERT_NE (dynamic_cast<ThrenbyEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    auto visualisers = orl::test::childrenOfType<threnby::ThrenbyVisualiser> (*editor);
    // An assertion rather than an expectation, since the next line indexes the result.
    ASSERT_EQ (visualisers.size(), 1u);
    // The strip is 82 px high, not the 116 of the shared layout::visualiser, and so ends at y 158,
    // just above the row with the sync button, division box and caption at y 160.
    EXPECT_EQ (visualisers[0]->getBounds(), juce::Rectangle<int> (0, 76, 768, 82));
    EXPECT_EQ (orl::test::childrenOfType<CorvaneModeSelector> (*editor).at (0)->getBounds(), layout::modeSelector);

    auto toggles = orl::test::childrenOfType<CorvaneToggleButton> (*editor);
    ASSERT_EQ (toggles.size(), 2u); // bypass, sync
    EXPECT_EQ (toggles[0]->getBounds(), juce::Rectangle<int> (677, 39, 62, 24));
    EXPECT_EQ (toggles[1]->getBounds(), juce::Rectangle<int> (93, 160, 72, 22));
    EXPECT_EQ (toggles[1]->getCaption(), "SYNC");
    EXPECT_EQ (divisionBox().getBounds(), juce::Rectangle<int> (175, 160, 96, 22));
    EXPECT_EQ (tempoCaption().getBounds(), juce::Rectangle<int> (281, 160, 399, 22));

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 9u);
    // RATE and DIVISION share one rectangle because only one of them is visible at a time. This
    // order is also the one that knob (i) counts in: 0 is rate and 1 is division.
    const struct
    {
        const char* caption;
        int x, y;
    } expected[] = {
        { "RATE", 83, 192 },
        { "DIVISION", 83, 192 },
        { "DEPTH", 238, 192 },
        { "SHAPE", 394, 192 },
        { "SWING", 550, 192 },
        { "PHASE", 83, 328 },
        { "WIDTH", 238, 328 },
        { "MIX", 394, 328 },
        { "OUTPUT", 550, 328 },
    };
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        EXPECT_EQ (knobs[i]->getBounds(), juce::Rectangle<int> (expected[i].x, expected[i].y, 140, 123)) << expected[i].caption;
        EXPECT_EQ (knobs[i]->getCaption(), expected[i].caption);
    }

    orl::test::expectPresetBarAndBrowser (*editor);
}

TEST_F (ThrenbyEditorTest, CaptionTexts)
{
    struct Case
    {
        bool sync;
        float rate;
        int division;
        double bpm;
        const char* text;
    };
    // Free cases show a cycle of 1000 / rate ms. Synced ones show bpm / 60 divided by the
    // division's length in quarter notes: 1/8 T is a third of a quarter, so 120 BPM gives 2 * 3 =
    // 6 Hz, and 1/1 at 90 BPM gives 1.5 / 4 = 0.375, printed as 0.38. Host tempos of 0, 19.9 and
    // 1000 fall outside the usable range, so 120 BPM is used and marked DEFAULT.
    const Case cases[] = {
        { false, 1.0f, 2, 120.0, "FREE  1.00 HZ  /  CYCLE 1000 MS" },
        { true, 1.0f, 2, 120.0, "1/4 = 2.00 HZ  /  120.0 BPM" },
        { true, 1.0f, 10, 0.0, "1/8 T = 6.00 HZ  /  120 BPM DEFAULT" },
        { false, 0.05f, 2, 0.0, "FREE  0.05 HZ  /  CYCLE 20000 MS" },
        { false, 20.0f, 2, 0.0, "FREE  20.0 HZ  /  CYCLE 50 MS" },
        { false, 10.0f, 2, 0.0, "FREE  10.0 HZ  /  CYCLE 100 MS" }, // one decimal from 10 Hz on
        { false, 9.999f, 2, 0.0, "FREE  10.00 HZ  /  CYCLE 100 MS" }, // two below, though it prints as 10
        { false, 0.001f, 2, 0.0, "FREE  0.01 HZ  /  CYCLE 100000 MS" }, // the engine's lower limit
        { true, 1.0f, 2, 19.9, "1/4 = 2.00 HZ  /  120 BPM DEFAULT" },
        { true, 1.0f, 2, 1000.0, "1/4 = 2.00 HZ  /  120 BPM DEFAULT" },
        { true, 1.0f, 11, 150.0, "1/16 T = 15.0 HZ  /  150.0 BPM" },
        { false, 10.0f, 2, 0.0, "FREE  10.0 HZ  /  CYCLE 100 MS" },      // 10 Hz itself takes one decimal
        { false, 9.99f, 2, 0.0, "FREE  9.99 HZ  /  CYCLE 100 MS" },
        { true, 1.0f, 4, 150.0, "1/16 = 10.0 HZ  /  150.0 BPM" },
        { true, 1.0f, 0, 90.0, "1/1 = 0.38 HZ  /  90.0 BPM" },
    };
    for (const auto& c : cases)
    {
        // The snapshot is filled by hand, not taken from the processor, so a case can hold a rate
        // such as 0.001 Hz that lies below the parameter's own range.
        threnby::ParameterSnapshot settings;
        settings.sync = c.sync;
        settings.rateHz = c.rate;
        settings.division = c.division;
        EXPECT_EQ (ThrenbyEditor::captionText (settings, c.bpm), c.text);
    }
}

TEST_F (ThrenbyEditorTest, CaptionFollowsTheHostTempoThatTheProcessorPublishes)
{
    EXPECT_EQ (tempoCaption().text, "FREE  1.00 HZ  /  CYCLE 1000 MS");
    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    TestPlayHead head; // a playing transport with a tempo and no position
    head.position = TestPlayHead::Position::none;
    head.bpm = 90.0;
    // The tempo reaches the caption only after an audio block: processBlock publishes it, and the
    // editor reads it while messages are pumped. A quarter note at 90 BPM is 90 / 60 = 1.5 Hz.
    processBlock (head);
    orl::test::pumpMessages (250);
    EXPECT_EQ (tempoCaption().text, "1/4 = 1.50 HZ  /  90.0 BPM");

    // Losing the tempo must bring back the 120 BPM default instead of holding the last 90.
    head.hasTempo = false;
    processBlock (head);
    orl::test::pumpMessages (250);
    EXPECT_EQ (tempoCaption().text, "1/4 = 2.00 HZ  /  120 BPM DEFAULT");
}

TEST_F (ThrenbyEditorTest, WithSyncTheStripDrawsTheGateAtTheSyncedRate)
{
    // A hard gate (Stutter, depth 100 %, shape 0) at a free 1 Hz; with sync, 1/32 at the host's
    // 600 BPM is 600 / 60 / 0.125 = 80 Hz, where the engine stretches each edge to 1.5 thousandths
    // of a cycle per Hz: 0.12 of a cycle instead of shape 0's 0.02.
    orl::test::setParameter (processor.apvts, "mode", 3.0f);
    orl::test::setParameter (processor.apvts, "depth", 100.0f);
    orl::test::setParameter (processor.apvts, "shape", 0.0f);
    orl::test::setParameter (processor.apvts, "rate", 1.0f);
    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    orl::test::setParameter (processor.apvts, "division", 5.0f);
    TestPlayHead head;
    head.bpm = 600.0;
    processBlock (head);

    const double syncedRate = 600.0 / 60.0 / 0.125, freeRate = 1.0;
    // The smallest edge width, as a part of a cycle, which modeGains takes as its last argument:
    // 0.12 at 80 Hz but only 0.0015 at 1 Hz, where shape 0's own width is larger and decides.
    const auto edge = [] (double rate)
    { return (float) (rate * 0.0015); };
    auto& visualiser = *orl::test::childrenOfType<threnby::ThrenbyVisualiser> (*editor).at (0);
    const auto image = orl::test::drawPicture (visualiser, 768, 82);

    // The plot on 768 x 82: two cycles across the middle 80 % of the width, gain 1 at y 12 and
    // gain 0 at y 74. Half-way up each rising edge and down each falling one, the left curve
    // lies at the height the synced edge gives; the free one would put it at the top or bottom.
    const float left = 76.8f, plotW = 614.4f, bottom = 74.0f, plotH = 62.0f;
    // With edges 0.12 wide, 0.06 is the middle of the rise that starts at phase 0 and 0.31 the
    // middle of the fall that starts at 0.25. Adding 1 gives the same points in the second cycle.
    for (double phase : { 0.06, 0.31, 1.06, 1.31 })
    {
        // Halving the phase spreads two cycles over the plot: 1.06 lies at 76.8 + 0.53 * 614.4 =
        // 402.4, so column 402.
        const int x = juce::roundToInt (left + (float) (phase * 0.5) * plotW);
        const float expectedY = bottom - threnby::modeGains (3, phase, 1.0f, 0.0f, 0.0f, 0.0f, edge (syncedRate)).gainL * plotH;
        const float freeY = bottom - threnby::modeGains (3, phase, 1.0f, 0.0f, 0.0f, 0.0f, edge (freeRate)).gainL * plotH;
        // Makes sure the check below can tell the two rates apart: their heights must differ by
        // far more than its 3 px tolerance.
        ASSERT_GT (std::abs (expectedY - freeY), 20.0f) << phase;

        // The most opaque pixel of the column is taken as the curve, and the first one wins a tie.
        // Starting at -1 lets even a transparent pixel count, so lineY always ends up inside the
        // scanned rows.
        int lineY = -1, strongest = -1;
        for (int y = 8; y < 78; ++y)
            if (image.getPixelAt (x, y).getAlpha() > strongest)
            {
                strongest = image.getPixelAt (x, y).getAlpha();
                lineY = y;
            }
        // The added 0.5 moves from the pixel's top edge to its centre, the point that the computed
        // height refers to.
        EXPECT_NEAR ((float) lineY + 0.5f, expectedY, 3.0f) << "phase " << phase;
    }
}

TEST_F (ThrenbyEditorTest, SyncSwapsTheRateKnobAndEnablesTheDivisionBox)
{
    auto& rateKnob = knob (0);
    auto& divisionKnob = knob (1);
    EXPECT_TRUE (rateKnob.isVisible());
    EXPECT_FALSE (divisionKnob.isVisible());
    EXPECT_FALSE (divisionBox().isEnabled());
    // JUCE keeps a component's alpha in 8 bits, so 0.45 comes back as 115 / 255, about 0.451. The
    // tolerance allows for that.
    EXPECT_NEAR (divisionBox().getAlpha(), 0.45f, 0.005f);

    orl::test::setParameter (processor.apvts, "sync", 1.0f);
    orl::test::pumpMessages (150);
    EXPECT_FALSE (rateKnob.isVisible());
    EXPECT_TRUE (divisionKnob.isVisible());
    EXPECT_TRUE (divisionBox().isEnabled());
    EXPECT_NEAR (divisionBox().getAlpha(), 1.0f, 0.005f);
    EXPECT_TRUE (tempoCaption().text.startsWith ("1/4 = ")) << tempoCaption().text;

    orl::test::setParameter (processor.apvts, "sync", 0.0f);
    orl::test::pumpMessages (150);
    EXPECT_TRUE (rateKnob.isVisible());
    EXPECT_FALSE (divisionKnob.isVisible());
    EXPECT_NEAR (divisionBox().getAlpha(), 0.45f, 0.005f);
    EXPECT_TRUE (tempoCaption().text.startsWith ("FREE  ")) << tempoCaption().text;
}

TEST_F (ThrenbyEditorTest, DivisionBoxListsTheTwelveDivisions)
{
    auto& box = divisionBox();
    EXPECT_EQ (box.getTitle(), "Division");
    ASSERT_EQ (box.getNumItems(), 12);
    // A JUCE combo box uses id 0 for "nothing selected", so ids start at 1 and the division index
    // is the id minus 1.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (box.getItemId (i), i + 1);
    EXPECT_EQ (box.getItemText (7), "1/8 D");
    // The synchronous notification updates the parameter within this call, so it can be read
    // without pumping messages. Id 8 is index 7, the 1/8 D checked above.
    box.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("division")->load(), 7.0f);
}

TEST_F (ThrenbyEditorTest, SnapshotsAtTheDefaultsAndWithAFactoryPreset)
{
    const auto image = orl::test::snapshot (*editor, "threnby-default.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    // The plot's grid lines at its left end, middle and right end, 12 px under the strip's top.
    for (int x : { 77, 384, 691 })
        EXPECT_GT (brightness (image.getPixelAt (x, 76 + 30)), brightness (image.getPixelAt (x - 4, 76 + 30)) + 15.0f) << x;
    // Before any audio the published phase is 0: the playhead dot sits on the start of the
    // left curve, at Breath's gain for phase 0 with depth and shape at 50 %.
    const auto start = threnby::modeGains (0, 0.0, 0.5f, 0.5f, 0.0f, 0.0f, 0.0015f);
    // These are the strip's coordinates moved down by its top at y 76: gain 0 lies at 76 + 74 =
    // 150, and a gain of 1 lies 62 px higher.
    EXPECT_GT (brightness (orl::test::brightestNear (image, 76.8f, 76.0f + 74.0f - start.gainL * 62.0f, 1)), 600.0f);

    auto* manager = processor.getPresetManager();
    // The preset at index 13 is used below, so the list needs at least 14 entries.
    ASSERT_GT (manager->getFactoryPresets().size(), 13u);
    const juce::String key = "factory:" + manager->getFactoryPresets()[13].name;
    ASSERT_EQ ((int) manager->load (key).status, 0);
    orl::test::pumpMessages (250);
    const auto loaded = orl::test::snapshot (*editor, "threnby-preset.png");
    EXPECT_EQ ("factory:" + orl::test::childrenOfType<CorvanePresetBar> (*editor).at (0)->getShownName(), key);
    const char* ids[] = { "rate", "division", "depth", "shape", "swing", "phase", "width", "mix", "output" };
    for (size_t i = 0; i < 9; ++i)
    {
        auto* parameter = processor.apvts.getParameter (ids[i]);
        // Sliders work in the parameter's own units, so the normalised value is converted before
        // comparing. This shows that each knob followed the preset and not just the name in the
        // preset bar.
        EXPECT_NEAR (knob (i).getSlider().getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-3) << ids[i];
    }
    EXPECT_FALSE (orl::test::sameImages (image, loaded));
}

TEST_F (ThrenbyEditorTest, OpenEditorRedrawsItsLiveStripEveryFrame)
{
    const auto cost = orl::test::idleCost (*editor, 3000);
    // A negative share means that nothing could be measured, so the test is skipped instead of
    // failing on a machine without a display.
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    RecordProperty ("cpuShare", juce::String (cost.cpuShare, 4).toStdString());
    std::printf ("open Threnby editor (live strip): %.2f %% of a core, %d paints in 3 s\n", cost.cpuShare * 100.0,
                 cost.paints);
    // The 33 ms timer: about 90 frames in 3 s (a loaded machine drops some).
    EXPECT_GT (cost.paints, 45);
    // 3000 / 33 is about 91 frames. The ceiling of 95 catches repaints beyond those of the timer,
    // while the floor of 45 lets half the frames drop.
    EXPECT_LE (cost.paints, 95);
}
