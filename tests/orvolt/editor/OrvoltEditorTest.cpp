/*
 * Opens the Orvolt editor through a shared fixture and checks it from outside: child bounds,
 * pixels of rendered snapshots, parameter values and idle cost. Most tests change something by a
 * click or a preset load, pump the message loop so that the controls and the strip catch up, and
 * then compare. Pictures are judged against a second rendering or against positions worked out
 * from the layout. Where children are fetched by type, several tests assert their count before
 * indexing, so a missing child ends the test rather than reading past the vector.
 */
#include "OrvoltEditor.h"
#include "OrvoltProcessor.h"
#include "OrvoltVisualiser.h"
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
using orl::test::pressAt;

// Before JUCE opens its display connection, which takes the window-manager atoms as it finds them.
[[maybe_unused]] const bool desktopReady = orl::test::prepareDesktop();

struct OrvoltEditorTest : orl::test::EditorFixture<orvolt::OrvoltProcessor>
{
};
} // namespace

TEST_F (OrvoltEditorTest, BodyLayout)
{
    ASSERT_NE (dynamic_cast<orvolt::OrvoltEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 512));

    auto visualisers = orl::test::childrenOfType<orvolt::OrvoltVisualiser> (*editor);
    ASSERT_EQ (visualisers.size(), 1u);
    EXPECT_EQ (visualisers[0]->getBounds(), layout::visualiser);

    // The checks below rely on the order in which the knobs are returned: index i has to match
    // captions[i].
    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 8u);
    const char* captions[] = { "SIZE", "DECAY", "DARKNESS", "PRE-DELAY", "DIFFUSION", "WIDTH", "MIX", "OUTPUT" };
    const int xs[] = { 83, 238, 394, 550 };
    for (int i = 0; i < 8; ++i)
    {
        // Two rows of four: i % 4 picks the column and i < 4 the row. WIDTH, at i = 5, is expected
        // at x = 238, y = 333.
        EXPECT_EQ (knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (xs[i % 4], i < 4 ? 197 : 333, 140, 123))
            << captions[i];
        EXPECT_EQ (knobs[(size_t) i]->getCaption(), captions[i]);
    }

    auto selectors = orl::test::childrenOfType<CorvaneModeSelector> (*editor);
    ASSERT_EQ (selectors.size(), 1u);
    EXPECT_EQ (selectors[0]->getBounds(), layout::modeSelector);
    EXPECT_EQ (selectors[0]->getLabels(), juce::StringArray ({ "ROOM", "HALL", "VOID" }));

    auto bypass = orl::test::childrenOfType<CorvaneBypassButton> (*editor);
    ASSERT_EQ (bypass.size(), 1u);
    EXPECT_EQ (bypass[0]->getBounds(), juce::Rectangle<int> (677, 39, 62, 24));

    orl::test::expectPresetBarAndBrowser (*editor);
}

TEST_F (OrvoltEditorTest, PresetBarIsDrawnInFrontOfTheBackdrop)
{
    // Over its rectangle the editor shows the bar as it draws itself over what lies behind it.
    auto& bar = *orl::test::childrenOfType<CorvanePresetBar> (*editor).at (0);
    const auto area = bar.getBounds();
    const auto shown = editor->createComponentSnapshot (area, true, 1.0f);
    // Hiding the bar lets the same area be rendered with just the backdrop; it is shown again
    // before it draws itself below.
    bar.setVisible (false);
    const auto behind = editor->createComponentSnapshot (area, true, 1.0f);
    bar.setVisible (true);

    // juce::Image shares its pixels when copied, so without createCopy() the bar would be painted
    // into `behind` too and barShows would stay 0.
    auto expected = behind.createCopy();
    {
        // The inner scope ends the Graphics before the pixels are read.
        juce::Graphics g (expected);
        bar.paintEntireComponent (g, false);
    }

    int barShows = 0, differing = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // The two thresholds do different jobs: over 40 counts pixels the bar clearly changes,
            // while over 2 forgives rounding in the blending but nothing visible.
            barShows += orl::test::colourDistance (behind.getPixelAt (x, y), expected.getPixelAt (x, y)) > 40 ? 1 : 0;
            differing += orl::test::colourDistance (shown.getPixelAt (x, y), expected.getPixelAt (x, y)) > 2 ? 1 : 0;
        }
    ASSERT_GT (barShows, 100) << "the bar draws too little over this backdrop to tell";
    EXPECT_EQ (differing, 0);
}

TEST_F (OrvoltEditorTest, SnapshotAtTheDefaults)
{
    const auto image = orl::test::snapshot (*editor, "orvolt-default.png");
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 768, 512));
    for (int x : { 464, 659 })
        EXPECT_GT (brightness (image.getPixelAt (x, 50)), brightness (image.getPixelAt (x - 3, 50)) + 30.0f) << x;

    // The first reflection stands at the 25 ms pre-delay, bright where it meets the floor.
    const float preDelay = 0.025f, shift = 40.0f * preDelay / 0.2f;
    // The strip's time axis in editor coordinates, for a point 0.5 ms after the pre-delay. The
    // shift is 40 * 0.025 / 0.2 = 5 px, which puts xs at about 98.3; the floor lies at 76 + 102.08
    // = 178.08.
    const float x0 = 0.12f * 768.0f, x1 = 0.93f * 768.0f;
    const float xs = x0 + (x1 - x0 - shift) * std::log1p (20.0f * 0.0005f) / std::log1p (240.0f) + shift;
    const float floorY = 76.0f + 0.88f * 116.0f;
    const auto spike = orl::test::brightestNear (image, xs, floorY - 3.0f, 0);
    EXPECT_LT (orl::test::colourDistance (spike, palette::accentBright), 60);
    // The reference pixel is 14 px left of the spike at the same height, so the floor's own
    // brightness cannot pass for a reflection.
    EXPECT_GT (brightness (spike), brightness (image.getPixelAt ((int) xs - 14, (int) floorY - 3)) + 150.0f);
}

TEST_F (OrvoltEditorTest, VoidSegmentSetsTheModeAndRedrawsThePicture)
{
    auto selectors = orl::test::childrenOfType<CorvaneModeSelector> (*editor);
    auto visualisers = orl::test::childrenOfType<orvolt::OrvoltVisualiser> (*editor);
    ASSERT_EQ (selectors.size(), 1u);
    ASSERT_EQ (visualisers.size(), 1u);
    // Picture and key are both taken before the click, as the state to compare with.
    const auto hall = orl::test::snapshot (*editor, "orvolt-hall.png");
    const auto hallKey = visualisers[0]->cacheKey();

    auto& selector = *selectors[0];
    // The middle of the third of three equal segments: 205 * 2.5 / 3 is about 170.8 in a selector
    // 205 px wide.
    selector.mouseDown (pressAt (selector, { 205.0f * 2.5f / 3.0f, 12.0f }));
    // Read before any messages are pumped, so the click itself has to set the parameter. The
    // selector's index and the strip's key are checked after the pump.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("mode")->load(), 2.0f);
    orl::test::pumpMessages (100);
    EXPECT_EQ (selector.getSelectedIndex(), 2);
    EXPECT_NE (visualisers[0]->cacheKey(), hallKey);

    const auto voidPicture = orl::test::snapshot (*editor, "orvolt-void.png");
    // One differing pixel in rows 76 to 191 proves the strip changed, while a single one outside
    // both the strip and the selector's rectangle fails the other check. Skipping every second
    // column halves the work.
    bool stripChanged = false, restSame = true;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 768; x += 2)
        {
            const bool same = hall.getPixelAt (x, y) == voidPicture.getPixelAt (x, y);
            if (y >= 76 && y < 192)
                stripChanged |= ! same;
            else if (! (y >= 39 && y < 63 && x >= 242 && x < 447))
                restSame &= same;
        }
    EXPECT_TRUE (stripChanged);
    EXPECT_TRUE (restSame) << "only the strip and the selector redraw";
}

TEST_F (OrvoltEditorTest, StripOnScreenShowsThePresetTheBarsArrowsStepTo)
{
    // The bar overlaps the strip's top rows, so its own repaint paints a sliver of the strip
    // with the new picture first; the whole strip on screen must follow all the same.
    corvane::test::ScreenWindow window (*editor);
    auto& bar = *orl::test::childrenOfType<CorvanePresetBar> (*editor).at (0);
    auto& visualiser = *orl::test::childrenOfType<orvolt::OrvoltVisualiser> (*editor).at (0);
    // Preconditions of the case: without the overlap the bar's repaint would not touch the strip,
    // and an animated strip would repaint by itself and hide a missed update.
    ASSERT_TRUE (bar.getBounds().intersects (visualiser.getBounds()));
    ASSERT_FALSE (visualiser.isAnimated());
    corvane::test::ScreenWindow::pump (200);

    for (int step = 0; step < 4; ++step)
    {
        const auto keyBefore = visualiser.cacheKey();
        const auto nameBefore = bar.getShownName();
        window.click (bar.getNextButton(), bar.getNextButton().getLocalBounds().getCentre());
        corvane::test::ScreenWindow::pump (250); // several of the strip's 33 ms ticks
        // Both asserts make sure the click had an effect; with an unchanged name or key, a stale
        // strip would look the same as a fresh one.
        ASSERT_NE (bar.getShownName(), nameBefore);
        ASSERT_NE (visualiser.cacheKey(), keyBefore) << "a step that leaves the picture as it was shows nothing";

        // Captured before the forced repaint, so it holds what the step alone put on screen. The
        // capture after repaint() is the reference.
        const auto afterStep = window.capture (visualiser);
        editor->repaint();
        const auto repainted = window.capture (visualiser);
        ASSERT_TRUE (afterStep.isValid());
        // The first stale step saves a snapshot for inspection and ends the loop.
        if (! orl::test::sameImages (afterStep, repainted))
        {
            orl::test::snapshot (*editor, "orvolt-strip-after-step.png");
            ADD_FAILURE() << "the strip on screen still shows the previous preset after stepping to "
                          << bar.getShownName();
            break;
        }
    }
}

TEST_F (OrvoltEditorTest, SnapshotWithAFactoryPreset)
{
    auto* manager = processor.getPresetManager();
    // Index 5 is read below, so at least six factory presets are needed.
    ASSERT_GT (manager->getFactoryPresets().size(), 5u);
    const auto& preset = manager->getFactoryPresets()[5];
    ASSERT_EQ ((int) manager->load ("factory:" + preset.name).status, 0);
    orl::test::pumpMessages (150);
    const auto image = orl::test::snapshot (*editor, "orvolt-preset.png");

    auto bars = orl::test::childrenOfType<CorvanePresetBar> (*editor);
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_EQ (bars[0]->getShownName(), preset.name);
    EXPECT_EQ (bars[0]->getBadge(), preset.category.toUpperCase());

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    // Parameter IDs in the order of the knobs, the same order as the captions in BodyLayout.
    const char* ids[] = { "size", "decay", "darkness", "predelay", "diffusion", "width", "mix", "output" };
    ASSERT_EQ (knobs.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        // getValue() is normalised to 0..1, so it is converted to the parameter's own range before
        // being compared with the slider.
        auto* parameter = processor.apvts.getParameter (ids[i]);
        EXPECT_NEAR (knobs[(size_t) i]->getSlider().getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-3)
            << ids[i];
    }
    auto selectors = orl::test::childrenOfType<CorvaneModeSelector> (*editor);
    ASSERT_EQ (selectors.size(), 1u);
    EXPECT_EQ (selectors[0]->getSelectedIndex(), (int) processor.apvts.getRawParameterValue ("mode")->load());
}

TEST_F (OrvoltEditorTest, OpenEditorWithAStillPictureCostsAlmostNothing)
{
    const auto cost = orl::test::idleCost (*editor, 3000);
    // A negative share means that nothing could be measured, so the test is skipped rather than
    // passed.
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    RecordProperty ("cpuShare", juce::String (cost.cpuShare, 4).toStdString());
    std::printf ("open Orvolt editor: %.2f %% of a core, %d paints in 3 s\n", cost.cpuShare * 100.0, cost.paints);
    // A still picture is copied from its cache only when something repaints, and nothing does.
    EXPECT_EQ (cost.paints, 0);
    // One percent of a core, or 30 ms of processor time over the 3 s.
    EXPECT_LT (cost.cpuShare, 0.01);
}
