#include "WendalEditor.h"
#include "WendalProcessor.h"
#include "WendalVisualiser.h"
#include "presets/PresetManager.h"
#include "support/EditorTestSupport.h"
#include "support/IdleCost.h"
#include "support/TempHome.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace orl::corv;
using orl::test::brightness;

// Before JUCE opens its display connection, which takes the window-manager atoms as it finds them.
[[maybe_unused]] const bool desktopReady = orl::test::prepareDesktop();

struct WendalEditorTest : orl::test::EditorFixture<wendal::WendalProcessor>
{
};

// Where the value arc of a knob starts: the track's 7:30 end, at the knob face's radius R.
juce::Point<float> arcStart (int column, int top)
{
    const float cx = (float) layout::knobX (column) + 70.0f;
    const float cy = (float) top + 17.0f + 44.5f; // below the caption strip, above the value box
    const float r = 89.0f * 0.5f - 2.5f;
    const float a = 1.25f * juce::MathConstants<float>::pi;
    return { cx + r * std::sin (a), cy - r * std::cos (a) };
}
} // namespace

TEST_F (WendalEditorTest, BodyLayoutAndCaptions)
{
    ASSERT_NE (dynamic_cast<wendal::WendalEditor*> (editor.get()), nullptr) << "no generic editor any more";
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 768, 512));

    auto visualisers = orl::test::childrenOfType<wendal::WendalVisualiser> (*editor);
    ASSERT_EQ (visualisers.size(), 1u);
    EXPECT_EQ (visualisers[0]->getBounds(), juce::Rectangle<int> (0, 76, 768, 214));
    EXPECT_TRUE (visualisers[0]->isVisible());

    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 4u);
    const char* captions[] = { "RATE", "DEPTH", "MIX", "OUTPUT" };
    const int xs[] = { 83, 238, 394, 550 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (knobs[(size_t) i]->getBounds(), juce::Rectangle<int> (xs[i], 318, 140, 123)) << captions[i];
        EXPECT_EQ (knobs[(size_t) i]->getCaption(), captions[i]);
        EXPECT_EQ (knobs[(size_t) i]->getSlider().getTitle(), captions[i]);
    }

    auto bypass = orl::test::childrenOfType<CorvaneBypassButton> (*editor);
    ASSERT_EQ (bypass.size(), 1u);
    EXPECT_EQ (bypass[0]->getBounds(), juce::Rectangle<int> (677, 39, 62, 24));
    EXPECT_TRUE (orl::test::childrenOfType<CorvaneModeSelector> (*editor).empty());

    orl::test::expectPresetBarAndBrowser (*editor);
}

TEST_F (WendalEditorTest, SnapshotAtTheDefaults)
{
    const auto image = orl::test::snapshot (*editor, "wendal-default.png");
    ASSERT_EQ (image.getWidth(), 768);
    ASSERT_EQ (image.getHeight(), 512);

    // One header rule, left of the bypass pill; none where the mode selector would end.
    EXPECT_GT (brightness (image.getPixelAt (659, 50)), brightness (image.getPixelAt (656, 50)) + 30.0f);
    EXPECT_LT (std::abs (brightness (image.getPixelAt (464, 50)) - brightness (image.getPixelAt (461, 50))), 20.0f);

    // Every knob is above its minimum at the defaults, so its value arc starts in the accent.
    for (int column = 0; column < 4; ++column)
    {
        const auto at = arcStart (column, 318);
        EXPECT_LT (orl::test::colourDistance (orl::test::brightestNear (image, at.x, at.y), palette::accent), 40) << column;
    }

    // The waves run through the visualiser's own band, centred at 55 % of its height.
    int brightRows = 0;
    for (int y = 76; y < 290; ++y)
        if (orl::test::colourDistance (image.getPixelAt (384, y), palette::accentBright) < 60)
            ++brightRows;
    EXPECT_GT (brightRows, 0);
    for (int y = 291; y < 318; ++y)
        EXPECT_GT (orl::test::colourDistance (image.getPixelAt (384, y), palette::accentBright), 60) << y;
}

TEST_F (WendalEditorTest, SnapshotWithAFactoryPreset)
{
    auto* manager = processor.getPresetManager();
    ASSERT_EQ ((int) manager->load ("factory:Still Breathing").status, 0);
    orl::test::pumpMessages (150); // the knobs follow their parameters asynchronously
    const auto image = orl::test::snapshot (*editor, "wendal-still-breathing.png");

    auto bars = orl::test::childrenOfType<CorvanePresetBar> (*editor);
    ASSERT_EQ (bars.size(), 1u);
    EXPECT_EQ (bars[0]->getShownName(), "Still Breathing");
    EXPECT_EQ (bars[0]->getBadge(), "SUBTLE");

    // Each knob's value box shows its parameter's text.
    auto knobs = orl::test::childrenOfType<CorvaneRotaryKnob> (*editor);
    ASSERT_EQ (knobs.size(), 4u);
    const char* ids[] = { "rate", "depth", "mix", "output" };
    for (int i = 0; i < 4; ++i)
    {
        auto* slider = &knobs[(size_t) i]->getSlider();
        auto* parameter = processor.apvts.getParameter (ids[i]);
        EXPECT_NEAR (slider->getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1.0e-4) << ids[i];
    }
    EXPECT_NEAR (processor.apvts.getRawParameterValue ("rate")->load(), 0.12f, 1.0e-6f);

    // Still an unbroken header: the bar's name panel is painted in its place.
    EXPECT_GT (brightness (image.getPixelAt (659, 50)), brightness (image.getPixelAt (656, 50)) + 30.0f);
}

TEST_F (WendalEditorTest, BrowserOpensOverTheBody)
{
    auto bars = orl::test::childrenOfType<CorvanePresetBar> (*editor);
    auto browsers = orl::test::childrenOfType<CorvanePresetBrowser> (*editor);
    ASSERT_EQ (bars.size(), 1u);
    ASSERT_EQ (browsers.size(), 1u);
    const auto closed = orl::test::snapshot (*editor, "wendal-browser-closed.png");
    ASSERT_TRUE (bars[0]->onOpenBrowser != nullptr);
    bars[0]->onOpenBrowser();
    EXPECT_TRUE (browsers[0]->isVisible());
    const auto open = orl::test::snapshot (*editor, "wendal-browser-open.png");
    // The panel covers the knobs but leaves the header alone.
    EXPECT_NE (open.getPixelAt (160, 380), closed.getPixelAt (160, 380));
    EXPECT_EQ (open.getPixelAt (100, 40), closed.getPixelAt (100, 40));
    bars[0]->onOpenBrowser();
    EXPECT_FALSE (browsers[0]->isVisible());
}

TEST_F (WendalEditorTest, OpenEditorCost)
{
    // Always animated: about 30 frames a second, each frame's cost timed in the benchmark.
    const auto cost = orl::test::idleCost (*editor, 3000);
    if (cost.cpuShare < 0.0)
        GTEST_SKIP() << "no display";
    RecordProperty ("cpuShare", juce::String (cost.cpuShare, 4).toStdString());
    std::printf ("open Wendal editor: %.2f %% of a core, %d paints in 3 s\n", cost.cpuShare * 100.0, cost.paints);
    EXPECT_GT (cost.paints, 45) << "the strip redraws every 33 ms";
}
