/*
 * Opens the real editor on a TessardProcessor and checks where its parts sit, what the latency
 * caption says, what is drawn and what an idle editor costs. The tests find child components by
 * type and pick them by index, so adding a component of a type looked up here, or changing the
 * order of the children, shifts what the checks refer to. Parameter and preset changes reach the
 * screen by way of the message loop, so messages are pumped between a change and its check.
 * Expected latencies come from an oversampler built here, not from the engine.
 */
#include "TessardEditor.h"
#include "TessardProcessor.h"
#include "TessardVisualiser.h"
#include "presets/PresetManager.h"
#include "support/EditorTestSupport.h"
#include "support/IdleCost.h"
#include "support/ScreenWindow.h"
#include "support/TempHome.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace orl::corv;
using orl::test::brightness;

// Before JUCE opens its display connection, which takes the window-manager atoms as it finds them.
[[maybe_unused]] const bool desktopReady = orl::test::prepareDesktop();

struct TessardEditorTest : orl::test::EditorFixture<tessard::TessardProcessor>
{
    CorvaneCaption& latencyCaption()
    {
        // Looked up anew on each call. The wanted caption is the last of the two found, which
        // BodyLayout places at y 439; a further caption in the editor would fail the count.
        auto captions = orl::test::childrenOfType<CorvaneCaption> (*editor);
        EXPECT_EQ (captions.size(), 2u);
        return *captions.back();
    }
};

// The latency of an oversampler set up as the engine sets up its own, rounded to whole samples.
int referenceLatency (int stages)
{
    // The stage count equals the choice index, since each stage doubles the rate: 1 is 2x and 2 is
    // 4x. Index 0 uses no oversampler and so adds no latency.
    if (stages == 0)
        return 0;
    // The last two arguments ask for maximum quality and for a whole-sample latency, which JUCE
    // reaches by adding a fractional delay. A different filter type or flag can change the
    // resulting number.
    juce::dsp::Oversampling<float> oversampling (2, (size_t) stages,
                                                 juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    oversampling.initProcessing (32);
    // The latency is a float that should already be whole, so the rounding just removes float
    // error before the conversion to int, which would otherwise cut 16.99 down to 16.
    return (int) std::nearbyint (oversampling.getLatencyInSamples());
}
} // namespace

TEST_F (TessardEditorTest, BodyLayout)
{
    ASSERT_NE (dynamic_cast<tessard::TessardEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 512));

    auto visualisers = orl::test::childrenOfType<tessard::TessardVisualiser> (*editor);
    ASSERT_EQ (visualisers.size(), 1u);
    EXPECT_EQ (visualisers[0]->getBounds(), layout::visualiser);

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 7u);
    const char* captions[] = { "DRIVE", "TEXTURE", "TONE", "BODY", "DYNAMICS", "MIX", "OUTPUT" };
    const int xs[] = { 83, 238, 394, 550 };
    // Four columns and two rows: i = 5 is column 1 of the lower row, so x 238 and y 333. Seven
    // knobs leave the eighth cell, at x 550 and y 333, free for the controls checked below.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (xs[i % 4], i < 4 ? 197 : 333, 140, 123))
            << captions[i];
        EXPECT_EQ (knobs[(size_t) i]->getCaption(), captions[i]);
        EXPECT_EQ (knobs[(size_t) i]->getSlider().getTitle(), captions[i]);
    }

    auto selectors = orl::test::childrenOfType<CorvaneModeSelector> (*editor);
    ASSERT_EQ (selectors.size(), 2u);
    EXPECT_EQ (selectors[0]->getBounds(), layout::modeSelector);
    // Centred in the eighth cell: 558 + 62 and 550 + 70 are both 620. The second toggle shares
    // that axis with 565 + 55, and the lower caption ends at 439 + 17 = 456, the bottom edge of
    // the lower knobs (333 + 123).
    EXPECT_EQ (selectors[1]->getBounds(), juce::Rectangle<int> (558, 363, 124, 24));

    auto captionsShown = orl::test::childrenOfType<CorvaneCaption> (*editor);
    ASSERT_EQ (captionsShown.size(), 2u);
    EXPECT_EQ (captionsShown[0]->getBounds(), juce::Rectangle<int> (550, 333, 140, 14));
    EXPECT_EQ (captionsShown[1]->getBounds(), juce::Rectangle<int> (550, 439, 140, 17));

    auto toggles = orl::test::childrenOfType<CorvaneToggleButton> (*editor);
    ASSERT_EQ (toggles.size(), 2u); // the bypass pill is a toggle too
    EXPECT_EQ (toggles[0]->getBounds(), juce::Rectangle<int> (677, 39, 62, 24));
    EXPECT_EQ (toggles[1]->getBounds(), juce::Rectangle<int> (565, 399, 110, 24));

    orl::test::expectPresetBarAndBrowser (*editor);
}

TEST_F (TessardEditorTest, LatencyCaptionFollowsWhatTheProcessorReports)
{
    EXPECT_EQ (tessard::TessardEditor::latencyText (0), "NO LATENCY");
    EXPECT_EQ (tessard::TessardEditor::latencyText (17), "LATENCY 17 SAMPLES");

    // Before the processor is prepared it reports no latency.
    EXPECT_EQ (latencyCaption().text, "NO LATENCY");

    // Has to come before the loop, since the processor's latency timer waits for the first
    // prepare.
    processor.prepareToPlay (48000.0, 512);
    corvane::test::ScreenWindow window (*editor);
    auto* choice = processor.apvts.getParameter ("oversampling");
    for (int index : { 0, 1, 2, 1, 0 })
    {
        choice->setValueNotifyingHost (choice->convertTo0to1 ((float) index));
        // The processor's timer takes up the choice, then the editor's timer the latency.
        orl::test::pumpMessages (260);
        const int expected = referenceLatency (index);
        EXPECT_EQ (processor.getLatencySamples(), expected) << index;
        EXPECT_EQ (latencyCaption().text,
                   expected == 0 ? juce::String ("NO LATENCY") : "LATENCY " + juce::String (expected) + " SAMPLES")
            << index;
        // The caption can hold the right text while the window has yet to repaint, so the screen
        // is checked as well.
        EXPECT_TRUE (window.showsLatest (latencyCaption())) << "the screen still shows the old latency at " << index;
    }
    // Guards the reference: if it came out as 0 for a real oversampler, the loop above could pass
    // with "NO LATENCY" where a number belongs.
    if (referenceLatency (1) == 0 || referenceLatency (2) == 0)
        ADD_FAILURE() << "the oversamplers should add latency";
}

TEST_F (TessardEditorTest, SnapshotsAtTheDefaultsAndWithAFactoryPreset)
{
    const auto image = orl::test::snapshot (*editor, "tessard-default.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    // Rules between mode selector and preset bar, and between bar and bypass pill.
    for (int x : { 464, 659 })
        EXPECT_GT (brightness (image.getPixelAt (x, 50)), brightness (image.getPixelAt (x - 3, 50)) + 30.0f) << x;

    // The still picture's two ends sit on its centre line at 52 % of the strip.
    const float centreY = 76.0f + 0.52f * 116.0f;
    // The ends are at x 61.44 and 706.56, the centre line at 76 + 60.32 = 136.32. Searching 2
    // pixels around absorbs the fractions, and the dark comparison point lies 20 pixels higher, at
    // y 116.
    for (float x : { 0.08f * 768.0f, 768.0f - 0.08f * 768.0f })
        EXPECT_GT (brightness (orl::test::brightestNear (image, x, centreY, 2)),
                   brightness (image.getPixelAt ((int) x, (int) centreY - 20)) + 200.0f)
            << x;

    auto* manager = processor.getPresetManager();
    ASSERT_GT (manager->getFactoryPresets().size(), 3u);
    // The name comes from the manager, so renaming the preset in row 3 does not break this test.
    const juce::String key = "factory:" + manager->getFactoryPresets()[3].name;
    ASSERT_TRUE (key.isNotEmpty());
    ASSERT_EQ ((int) manager->load (key).status, 0);
    // Gives the message loop time to run before the second picture is taken and the bar and knobs
    // are read.
    orl::test::pumpMessages (150);
    const auto loaded = orl::test::snapshot (*editor, "tessard-preset.png");

    auto bars = orl::test::childrenOfType<CorvanePresetBar> (*editor);
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_EQ ("factory:" + bars[0]->getShownName(), key);
    EXPECT_FALSE (bars[0]->getBadge().isEmpty());

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 7u);
    const char* ids[] = { "drive", "texture", "tone", "body", "dynamics", "mix", "output" };
    for (int i = 0; i < 7; ++i)
    {
        auto* slider = &knobs[(size_t) i]->getSlider();
        auto* parameter = processor.apvts.getParameter (ids[i]);
        // The slider works in real units while getValue() is normalised, hence the conversion. The
        // ids must stay in the order in which the knobs are found.
        EXPECT_NEAR (slider->getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-3) << ids[i];
    }
    // The knob values could be right in an editor that draws nothing new, so the two pictures have
    // to differ as well.
    EXPECT_FALSE (orl::test::sameImages (image, loaded));
}

TEST_F (TessardEditorTest, OpenEditorWithAStillPictureCostsAlmostNothing)
{
    const auto cost = orl::test::idleCost (*editor, 3000);
    // A negative share is treated as having no display to measure on, so the test is skipped and
    // does not fail.
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    RecordProperty ("cpuShare", juce::String (cost.cpuShare, 4).toStdString());
    std::printf ("open Tessard editor: %.2f %% of a core, %d paints in 3 s\n", cost.cpuShare * 100.0, cost.paints);
    // A still picture is copied from its cache only when something repaints, and nothing does.
    EXPECT_EQ (cost.paints, 0);
    // The share is a fraction of one core, so the limit is 1 %; the line printed above shows it
    // times 100.
    EXPECT_LT (cost.cpuShare, 0.01);
}
