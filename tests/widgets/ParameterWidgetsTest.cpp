#include "support/ScreenWindow.h"
#include "Snapshot.h"
#include "WidgetTestState.h"

#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneCaption.h"
#include "ui/CorvaneLookAndFeel.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/CorvaneParameterDisplay.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/CorvaneTextButton.h"
#include "ui/CorvaneToggleButton.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
using namespace orl::corv;
using corvane::test::GestureCounter;
using corvane::test::ScreenWindow;

/** An editor-like panel: the kit's look and feel and the backdrop colour behind the widgets. */
class Panel : public juce::Component
{
public:
    Panel()
    {
        setLookAndFeel (&lookAndFeel);
        setSize (380, 150);
    }
    ~Panel() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (palette::background); }

    void add (juce::Component& c, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible (c);
        c.setBounds (bounds);
        sendLookAndFeelChange();
    }

    CorvaneLookAndFeel lookAndFeel;
};

class ParameterWidgets : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.state.getParameter (id); }

    void setReal (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    float real (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    corvane::test::WidgetTestProcessor processor;
    Panel panel;
};

// Knob in the panel at (10, 10, 140, 123): the face fills the slider above its 68 x 17 value box.
const juce::Rectangle<int> knobBounds { 10, 10, 140, 123 };
const juce::Point<float> knobFace { 80.0f, 71.0f };
const juce::Point<float> knobValueBox { 80.0f, 124.0f };

TEST_F (ParameterWidgets, KnobShowsTheParametersOwnTextsAndName)
{
    CorvaneRotaryKnob tone (processor.state, "tone", {});
    CorvaneRotaryKnob mix (processor.state, "mix", "Blend");
    panel.add (tone, knobBounds);
    panel.add (mix, { 160, 10, 140, 123 });

    EXPECT_EQ (tone.getCaption(), "TONE");
    EXPECT_EQ (mix.getCaption(), "BLEND");
    EXPECT_EQ (tone.getSlider().getTitle(), "TONE");

    for (float hz : { 200.0f, 1000.0f, 2500.0f, 8000.0f })
    {
        setReal ("tone", hz);
        auto& p = parameter ("tone");
        EXPECT_EQ (tone.getSlider().getTextFromValue (tone.getSlider().getValue()), p.getText (p.getValue(), 0) + " Hz");
        EXPECT_DOUBLE_EQ (tone.getSlider().getValue(), hz); // automation moves the knob at once
    }

    // A parameter without a unit label carries its unit in its own text: no suffix is added.
    for (float percent : { 0.0f, 50.0f, 100.0f })
    {
        setReal ("mix", percent);
        auto& p = parameter ("mix");
        EXPECT_EQ (mix.getSlider().getTextFromValue (mix.getSlider().getValue()), p.getText (p.getValue(), 0));
    }
    EXPECT_EQ (mix.getSlider().getTextValueSuffix(), "");

    // The value box is the kit's display, and its text is the parameter's text.
    auto* box = dynamic_cast<CorvaneParameterDisplay*> (tone.getSlider().getChildComponent (0));
    ASSERT_NE (box, nullptr);
    setReal ("tone", 440.0f);
    EXPECT_EQ (box->getText(), parameter ("tone").getText (parameter ("tone").getValue(), 0) + " Hz");
}

TEST_F (ParameterWidgets, KnobWithoutParameterDrawsDisabledWithItsCaption)
{
    CorvaneRotaryKnob bound (processor.state, "tone", {});
    CorvaneRotaryKnob missing (processor.state, "nothing", "Ghost");
    panel.add (bound, knobBounds);
    panel.add (missing, { 160, 10, 140, 123 });

    EXPECT_TRUE (bound.isBound());
    EXPECT_FALSE (missing.isBound());
    EXPECT_FALSE (missing.isEnabled());
    EXPECT_EQ (missing.getCaption(), "GHOST");
    EXPECT_EQ (missing.getSlider().getTextFromValue (missing.getSlider().getValue()), "");

    // The caption's alpha is 219 enabled and 102 disabled: over transparency the same glyphs
    // leave alpha sums in that ratio.
    CorvaneRotaryKnob disabled (processor.state, "tone", "Tone");
    panel.add (disabled, { 160, 10, 140, 123 });
    disabled.setEnabled (false);
    const auto ratio = corvane::test::alphaSum (corvane::test::render (bound), { 0, 0, 140, 14 })
        / corvane::test::alphaSum (corvane::test::render (disabled), { 0, 0, 140, 14 });
    EXPECT_NEAR (ratio, 219.0 / 102.0, 0.03);
    EXPECT_LE (corvane::test::maxAlpha (corvane::test::render (missing), { 0, 0, 140, 14 }), 102);
    EXPECT_GT (corvane::test::maxAlpha (corvane::test::render (missing), { 0, 0, 140, 14 }), 60);
}

TEST_F (ParameterWidgets, KnobWithNoRoomForItsFaceDrawsNoFace)
{
    // 34 high: the caption strip, then a slider that is all value box, so the face has no radius.
    CorvaneRotaryKnob knob (processor.state, "tone", {});
    panel.add (knob, { 10, 10, 140, 34 });
    const auto image = corvane::test::render (knob);

    // Between the caption and the value box (and around the face's centre) nothing is drawn.
    EXPECT_EQ (corvane::test::maxAlpha (image, { 0, 14, 140, 3 }), 0);
    // Beside the value box neither: no ring or disc spills out of it.
    EXPECT_EQ (corvane::test::maxAlpha (image, { 0, 17, 36, 17 }), 0);
    EXPECT_EQ (corvane::test::maxAlpha (image, { 104, 17, 36, 17 }), 0);
}

TEST_F (ParameterWidgets, EveryKnobChangeIsOneGesture)
{
    CorvaneRotaryKnob knob (processor.state, "tone", {});
    panel.add (knob, knobBounds);
    ScreenWindow window (panel);
    GestureCounter gestures (parameter ("tone"));
    auto& p = parameter ("tone");

    // A click that does not move changes nothing and touches nothing.
    window.click (knobFace);
    EXPECT_EQ (gestures.begins, 0);

    // A drag upwards.
    const auto before = real ("tone");
    window.press (knobFace);
    for (int step = 1; step <= 6; ++step)
        window.dragTo (knobFace.translated (0.0f, -5.0f * (float) step));
    window.release (knobFace.translated (0.0f, -30.0f));
    EXPECT_GT (real ("tone"), before);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_GE (gestures.changes, 1);
    EXPECT_FALSE (gestures.changedOutsideGesture);

    // One wheel step.
    gestures.reset();
    const auto beforeWheel = real ("tone");
    window.wheel (knobFace, -0.1f);
    EXPECT_LT (real ("tone"), beforeWheel);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_FALSE (gestures.changedOutsideGesture);

    // A double-click returns to the default.
    gestures.reset();
    window.pump (450); // the wheel's position must not count as a first click
    window.doubleClick (knobFace);
    EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changes, 1);

    // Alt+click returns to the default on the press, as one gesture; at the default it sends nothing.
    for (bool atDefault : { false, true })
    {
        if (! atDefault)
            setReal ("tone", 4000.0f);
        gestures.reset();
        window.pump (450);
        window.hold (juce::ModifierKeys::altModifier);
        window.press (knobFace);
        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue()) << "at the default " << atDefault;
        window.release (knobFace);
        window.hold ({});
        EXPECT_EQ (gestures.begins, atDefault ? 0 : 1);
        EXPECT_EQ (gestures.ends, atDefault ? 0 : 1);
        EXPECT_EQ (gestures.changes, atDefault ? 0 : 1);
        EXPECT_FALSE (gestures.changedOutsideGesture);
    }

    // A typed value: click the value box, replace its text, press return.
    gestures.reset();
    window.pump (450);
    window.click (knobValueBox);
    window.pump (50);
    window.peer().handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    window.type ("2500");
    window.pressKey (juce::KeyPress::returnKey);
    window.pump (50);
    EXPECT_FLOAT_EQ (real ("tone"), 2500.0f);
    EXPECT_EQ (knob.getSlider().getTextFromValue (knob.getSlider().getValue()), p.getText (p.getValue(), 0) + " Hz");
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changes, 1);
}

TEST_F (ParameterWidgets, KnobDragsFineWithTheModifierHeld)
{
    CorvaneRotaryKnob knob (processor.state, "tone", {});
    panel.add (knob, knobBounds);
    ScreenWindow window (panel);
    GestureCounter gestures (parameter ("tone"));

    // The same 30 px upwards, plain and with Ctrl held: the modifier swaps to the fine mode.
    const auto dragUp = [&] (juce::ModifierKeys keys)
    {
        setReal ("tone", 1000.0f);
        gestures.reset();
        window.pump (450);
        window.hold (keys);
        window.press (knobFace);
        for (int step = 1; step <= 6; ++step)
            window.dragTo (knobFace.translated (0.0f, -5.0f * (float) step));
        window.release (knobFace.translated (0.0f, -30.0f));
        window.hold ({});
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
        return real ("tone") - 1000.0f;
    };
    const auto coarse = dragUp ({});
    const auto fine = dragUp (juce::ModifierKeys::ctrlModifier);
    EXPECT_GT (coarse, 500.0f);
    EXPECT_GT (fine, 0.0f);
    EXPECT_LT (fine, coarse / 5.0f);
}

TEST_F (ParameterWidgets, ModeSelectorSegmentsAndGestures)
{
    CorvaneModeSelector selector (processor.state, "mode");
    panel.add (selector, { 160, 10, 205, 24 });
    ScreenWindow window (panel);
    GestureCounter gestures (parameter ("mode"));

    EXPECT_EQ (selector.getLabels(), juce::StringArray ({ "WARM", "GRIT", "BROKEN" }));
    EXPECT_EQ (selector.getSelectedIndex(), 0);
    EXPECT_EQ (selector.getTitle(), "Mode");

    // Segments 205 / 3 = 68.33 wide; a boundary belongs to the segment on its right.
    const float sw = 205.0f / 3.0f;
    const struct
    {
        float x, y;
        int segment;
    } cases[] = {
        { 0.0f, 0.0f, 0 },
        { sw - 0.01f, 12.0f, 0 },
        { sw, 12.0f, 1 },
        { 2.0f * sw - 0.01f, 23.9f, 1 },
        { 2.0f * sw, 12.0f, 2 },
        { 204.99f, 12.0f, 2 },
        { 205.0f, 12.0f, -1 },
        { -0.01f, 12.0f, -1 },
        { 30.0f, -0.01f, -1 },
        { 30.0f, 24.0f, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (selector.segmentAt ({ c.x, c.y }), c.segment) << "at " << c.x << ", " << c.y;

    // Pressing the selected segment sends nothing; another one sends one complete gesture.
    window.click ({ 160.0f + 30.0f, 22.0f });
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_EQ (gestures.changes, 0);

    window.click ({ 160.0f + 2.5f * sw, 22.0f });
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changes, 1);
    EXPECT_FALSE (gestures.changedOutsideGesture);
    EXPECT_FLOAT_EQ (real ("mode"), 2.0f);
    EXPECT_EQ (selector.getSelectedIndex(), 2);

    // Automation moves the selection back.
    setReal ("mode", 1.0f);
    EXPECT_EQ (selector.getSelectedIndex(), 1);

    // Hover follows the mouse, -1 once it leaves.
    window.moveTo ({ 160.0f + 10.0f, 20.0f });
    EXPECT_EQ (selector.getHoveredIndex(), 0);
    window.moveTo ({ 160.0f + sw + 10.0f, 20.0f });
    EXPECT_EQ (selector.getHoveredIndex(), 1);
    window.moveTo ({ 20.0f, 100.0f });
    EXPECT_EQ (selector.getHoveredIndex(), -1);
}

TEST_F (ParameterWidgets, ModeSelectorRepaintsOncePerSegmentEntered)
{
    struct CountingSelector : CorvaneModeSelector
    {
        using CorvaneModeSelector::CorvaneModeSelector;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            CorvaneModeSelector::paint (g);
        }
        int paints = 0;
    } selector (processor.state, "mode");
    panel.add (selector, { 160, 10, 205, 24 });
    ScreenWindow window (panel);

    window.moveTo ({ 20.0f, 100.0f });
    for (int settled = -1; settled != selector.paints;) // until the window's first paints are done
    {
        settled = selector.paints;
        ScreenWindow::pump (200);
    }
    const auto before = selector.paints;
    for (float x : { 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f, 40.0f, 45.0f, 50.0f })
    {
        window.moveTo ({ 160.0f + x, 20.0f });
        ScreenWindow::pump (40);
    }
    // Entering the segment repaints; the nine moves inside it do not (the window may paint the
    // entry twice when painting is slow, as under the sanitizers).
    EXPECT_GE (selector.paints - before, 1);
    EXPECT_LE (selector.paints - before, 2);
    EXPECT_EQ (selector.getHoveredIndex(), 0);
}

TEST_F (ParameterWidgets, SelectorWithoutChoiceParameterIsDisabledAndInert)
{
    CorvaneModeSelector missing (processor.state, "nothing");
    CorvaneModeSelector notAChoice (processor.state, "bypass");
    CorvaneModeSelector four (processor.state, "shape");
    panel.add (missing, { 10, 10, 205, 24 });
    panel.add (notAChoice, { 10, 40, 205, 24 });
    panel.add (four, { 10, 70, 205, 24 });
    ScreenWindow window (panel);
    GestureCounter gestures (parameter ("bypass"));

    for (auto* selector : { &missing, &notAChoice })
    {
        EXPECT_FALSE (selector->isBound());
        EXPECT_FALSE (selector->isEnabled());
        EXPECT_TRUE (selector->getLabels().isEmpty());
        EXPECT_EQ (selector->segmentAt ({ 10.0f, 10.0f }), -1);
    }
    window.click ({ 150.0f, 52.0f });
    EXPECT_EQ (gestures.begins, 0);
    EXPECT_FLOAT_EQ (real ("bypass"), 0.0f);

    EXPECT_TRUE (four.isBound());
    EXPECT_EQ (four.getSelectedIndex(), 1); // the current value at once
    EXPECT_EQ (four.getLabels().size(), 4);

    // Unbound selectors still paint (body only).
    const auto image = corvane::test::render (missing);
    EXPECT_GT (corvane::test::maxAlpha (image, { 0, 0, 205, 24 }), 0);
}

TEST_F (ParameterWidgets, BypassButtonTogglesOnAReleaseInsideOnly)
{
    CorvaneBypassButton bypass (processor.state, "bypass", "Bypass");
    CorvaneToggleButton autoGain (processor.state, "autogain", "Auto Gain");
    CorvaneToggleButton unnamed (processor.state, "bypass", {});
    panel.add (bypass, { 160, 50, 62, 24 });
    panel.add (autoGain, { 240, 50, 110, 24 });
    ScreenWindow window (panel);
    GestureCounter gestures (parameter ("bypass"));

    EXPECT_EQ (bypass.getCaption(), "BYPASS");
    EXPECT_EQ (autoGain.getCaption(), "AUTO GAIN");
    EXPECT_EQ (unnamed.getCaption(), "BYPASS");
    EXPECT_EQ (bypass.getTitle(), "BYPASS");
    EXPECT_FALSE (bypass.isOn());
    EXPECT_TRUE (autoGain.isOn());

    // A press alone does nothing; the release inside switches once.
    const juce::Point<float> inside { 190.0f, 62.0f };
    window.press (inside);
    EXPECT_EQ (gestures.begins, 0);
    window.release (inside);
    EXPECT_TRUE (bypass.isOn());
    EXPECT_FLOAT_EQ (real ("bypass"), 1.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.changes, 1);

    // Dragged off and released outside: no switch, no gesture.
    gestures.reset();
    window.press (inside);
    window.dragTo ({ 230.0f, 62.0f });
    window.release ({ 230.0f, 62.0f });
    EXPECT_TRUE (bypass.isOn());
    EXPECT_EQ (gestures.begins, 0);

    // Released just inside the last pixel column still counts; the edge itself does not.
    window.press (inside);
    window.release ({ 160.0f + 62.0f, 62.0f });
    EXPECT_TRUE (bypass.isOn());
    window.press (inside);
    window.release ({ 160.0f + 61.0f, 62.0f });
    EXPECT_FALSE (bypass.isOn());

    // Automation and preset loads update the pill without the mouse; from the audio thread the
    // change arrives on the message thread a moment later.
    setReal ("bypass", 1.0f);
    EXPECT_TRUE (bypass.isOn());
    EXPECT_TRUE (unnamed.isOn());
    std::thread audio ([this]
                       { parameter ("bypass").setValueNotifyingHost (0.0f); });
    audio.join();
    EXPECT_TRUE (ScreenWindow::pumpUntil ([&]
                                          { return ! bypass.isOn(); }));
}

TEST_F (ParameterWidgets, ToggleWithoutParameterIsDisabledAndInert)
{
    CorvaneToggleButton missing (processor.state, "nothing", {});
    panel.add (missing, { 160, 50, 62, 24 });
    ScreenWindow window (panel);

    EXPECT_FALSE (missing.isBound());
    EXPECT_FALSE (missing.isEnabled());
    EXPECT_EQ (missing.getCaption(), "");
    window.click ({ 190.0f, 62.0f });
    EXPECT_FALSE (missing.isOn());
    EXPECT_GT (corvane::test::maxAlpha (corvane::test::render (missing), { 0, 0, 62, 24 }), 0);
}

TEST_F (ParameterWidgets, CaptionLetsClicksThroughInItsColour)
{
    CorvaneCaption caption ("OVERSAMPLING", 11.5f, 0.32f);
    panel.add (caption, { 10, 10, 140, 14 });

    EXPECT_EQ (caption.colour, palette::text.withAlpha ((juce::uint8) 0xDB));
    bool self = true, children = true;
    caption.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    // Over transparency the glyphs' alpha scales with the colour's: 0xDB against the opaque colour.
    const auto inDefault = corvane::test::alphaSum (corvane::test::render (caption));
    caption.colour = palette::text;
    const auto inOpaque = corvane::test::alphaSum (corvane::test::render (caption));
    EXPECT_NEAR (inDefault / inOpaque, 0xDB / 255.0, 0.01);
}

TEST_F (ParameterWidgets, DisabledKnobDimsItsValueText)
{
    CorvaneRotaryKnob knob (processor.state, "tone", {});
    panel.add (knob, knobBounds);
    const juce::Rectangle<int> valueText { 36 + 4, 17 + 89 + 3, 60, 11 }; // inside the box's frame
    auto* box = knob.getSlider().getChildComponent (0);
    ASSERT_NE (box, nullptr);

    // Text colour: the label's text colour alpha times 0.92 enabled, 0.45 disabled, over the box fill.
    const auto enabled = corvane::test::render (*box);
    knob.setEnabled (false);
    const auto disabled = corvane::test::render (*box);
    const auto brightest = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        float best = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, image.getPixelAt (x, y).getBrightness());
        return best;
    };
    const auto area = valueText.translated (-36, -(17 + 89));
    EXPECT_GT (brightest (enabled, area), brightest (disabled, area) + 0.1f);
}

TEST_F (ParameterWidgets, SnapshotOfTheWidgets)
{
    panel.setSize (520, 150);
    CorvaneRotaryKnob tone (processor.state, "tone", {});
    CorvaneRotaryKnob ghost (processor.state, "nothing", "Ghost");
    CorvaneModeSelector mode (processor.state, "mode");
    CorvaneModeSelector shape (processor.state, "shape");
    CorvaneBypassButton bypass (processor.state, "bypass", "Bypass");
    CorvaneToggleButton autoGain (processor.state, "autogain", "Auto Gain");
    CorvaneCaption caption ("OVERSAMPLING", 11.5f, 0.32f);
    setReal ("tone", 2500.0f);
    panel.add (tone, { 10, 10, 140, 123 });
    panel.add (ghost, { 150, 10, 140, 123 });
    panel.add (mode, { 300, 10, 205, 24 });
    panel.add (shape, { 300, 42, 205, 24 });
    panel.add (bypass, { 300, 76, 62, 24 });
    panel.add (autoGain, { 372, 76, 110, 24 });
    panel.add (caption, { 300, 112, 205, 14 });

    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = corvane::test::render (panel, scale);
        const auto file = corvane::test::writeSnapshot (image, "widgets@" + juce::String ((int) scale) + "x");
        EXPECT_TRUE (file.existsAsFile());
    }

    // The selected segment's pill is filled from accent at its top towards accentDeep.
    const auto image = corvane::test::render (panel);
    const auto top = image.getPixelAt (300 + 34, 10 + 3);
    const auto bottom = image.getPixelAt (300 + 34, 10 + 20);
    EXPECT_GT (top.getRed(), bottom.getRed());
}

// The look's colours written out, so that these checks hold the widgets to the look itself and
// not to whatever the palette holds.
namespace look
{
const juce::Colour backdrop { 0xff171416 };
const juce::Colour track { 0xff484043 };
const juce::Colour outline { 0xff594a4c };
const juce::Colour textSoft { 0xffa69a99 };
const juce::Colour accent { 0xffc98280 };
const juce::Colour black { 0xff000000 };
} // namespace look

/** Layers painted over the backdrop, in order, as the renderer composes them. */
juce::Colour over (std::initializer_list<juce::Colour> layers)
{
    auto result = look::backdrop;
    for (auto layer : layers)
        result = result.overlaidWith (layer);
    return result;
}

int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

int sum (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

TEST_F (ParameterWidgets, StatesAtTheirColoursAnglesAndRectangles)
{
    panel.setSize (600, 160);
    CorvaneRotaryKnob knob (processor.state, "tone", {});
    CorvaneBypassButton bypass (processor.state, "bypass", "Bypass");
    CorvaneTextButton tab ("ALL", 9.5f), disabledTab ("USER", 9.5f);
    CorvaneModeSelector three (processor.state, "mode"), four (processor.state, "shape");
    panel.add (knob, knobBounds);
    panel.add (bypass, { 160, 20, 62, 24 });
    panel.add (tab, { 240, 20, 68, 24 });
    panel.add (disabledTab, { 320, 20, 68, 24 });
    panel.add (three, { 160, 60, 420, 24 });
    panel.add (four, { 160, 100, 420, 24 });
    disabledTab.setEnabled (false);
    ScreenWindow window (panel);
    window.moveTo ({ 590.0f, 150.0f });

    const auto pixel = [&] (juce::Component& c, float x, float y)
    {
        return corvane::test::render (panel).getPixelAt (c.getX() + juce::roundToInt (x), c.getY() + juce::roundToInt (y));
    };

    // Pills and buttons: the middle of the top edge (the 1 px frame over half a row of fill) and
    // a point of the fill beside the caption, in each state.
    struct PillCase
    {
        const char* state;
        juce::Component* pill;
        std::function<void()> enter;
        juce::Colour frame, fill;
    };
    const PillCase pills[] = {
        { "toggle off", &bypass, [] {}, over ({ look::black.withAlpha ((juce::uint8) 32), look::outline.withAlpha ((juce::uint8) 0xD9) }),
          over ({ look::black.withAlpha ((juce::uint8) 64) }) },
        { "toggle off, hovered", &bypass, [&]
          { window.moveTo ({ 164.0f, 32.0f }); }, look::outline,
          over ({ look::black.withAlpha ((juce::uint8) 38) }) },
        { "toggle off, mouse gone again", &bypass, [&]
          { window.moveTo ({ 590.0f, 150.0f }); },
          over ({ look::black.withAlpha ((juce::uint8) 32), look::outline.withAlpha ((juce::uint8) 0xD9) }),
          over ({ look::black.withAlpha ((juce::uint8) 64) }) },
        // The host's exact half way plays "on", and the pill must say so.
        { "toggle at host value 0.5", &bypass, [&]
          { parameter ("bypass").setValueNotifyingHost (0.5f); }, look::accent,
          over ({ look::accent.withAlpha ((juce::uint8) 0x33) }) },
        { "text button", &tab, [] {}, over ({ look::black.withAlpha ((juce::uint8) 32), look::outline.withAlpha ((juce::uint8) 217) }),
          over ({ look::black.withAlpha ((juce::uint8) 64) }) },
        { "text button, hovered", &tab, [&]
          { window.moveTo ({ 244.0f, 32.0f }); }, look::outline,
          over ({ look::black.withAlpha ((juce::uint8) 38) }) },
        { "text button, mouse gone again", &tab, [&]
          { window.moveTo ({ 590.0f, 150.0f }); },
          over ({ look::black.withAlpha ((juce::uint8) 32), look::outline.withAlpha ((juce::uint8) 217) }),
          over ({ look::black.withAlpha ((juce::uint8) 64) }) },
        { "text button, selected", &tab, [&]
          { tab.selected = true; }, look::accent,
          over ({ look::accent.withAlpha ((juce::uint8) 51) }) },
        { "text button, disabled", &disabledTab, [] {},
          over ({ look::black.withAlpha ((juce::uint8) 32), look::outline.withAlpha ((juce::uint8) 102) }),
          over ({ look::black.withAlpha ((juce::uint8) 64) }) },
    };
    for (const auto& c : pills)
    {
        c.enter();
        const auto top = pixel (*c.pill, (float) c.pill->getWidth() / 2.0f, 0.0f);
        const auto fill = pixel (*c.pill, 3.0f, 12.0f);
        EXPECT_LE (distance (top, c.frame), 3) << c.state << ": frame " << top.toDisplayString (true).toStdString();
        EXPECT_LE (distance (fill, c.fill), 3) << c.state << ": fill " << fill.toDisplayString (true).toStdString();
    }
    EXPECT_TRUE (parameter ("bypass").getValue() >= 0.5f && bypass.isOn());

    // The knob sweeps from 1.25 pi to 2.75 pi (0 at twelve o'clock, clockwise): the pointer lies
    // on the start angle at the minimum and on the end angle at the maximum, and nowhere 9 degrees
    // beside them. Face geometry of the 140 x 89 knob area: centre (70, 44.5), face radius r.
    const juce::Point<float> centre { 70.0f, 17.0f + 44.5f };
    const float m = 89.0f, radius = m * 0.5f - 2.5f, thickness = juce::jmax (m * 0.034f, 2.0f);
    const float face = radius - thickness * 0.5f - m * 0.06f;
    const auto at = [&] (float angle, float distanceFromCentre)
    {
        return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * distanceFromCentre;
    };
    const auto brightestAround = [&] (juce::Point<float> p)
    {
        const auto image = corvane::test::render (panel);
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = juce::jmax (best, sum (image.getPixelAt (knob.getX() + juce::roundToInt (p.x) + dx, knob.getY() + juce::roundToInt (p.y) + dy)));
        return best;
    };
    const float pi = juce::MathConstants<float>::pi, nine = juce::degreesToRadians (9.0f);
    for (auto [value, angle] : { std::pair { 200.0f, 1.25f * pi }, std::pair { 8000.0f, 2.75f * pi } })
    {
        setReal ("tone", value);
        for (float along : { 0.55f, 0.75f })
        {
            EXPECT_GT (brightestAround (at (angle, along * face)), 500) << "pointer at " << value;
            EXPECT_LT (brightestAround (at (angle - nine, along * face)), 300) << "pointer at " << value;
            EXPECT_LT (brightestAround (at (angle + nine, along * face)), 300) << "pointer at " << value;
        }
    }

    // Half way the value arc ends at twelve o'clock: accent before it, the track after it; a
    // disabled knob draws its arc in the track colour brightened by 0.2.
    setReal ("tone", 4100.0f);
    const auto arcBefore = at (2.0f * pi - juce::degreesToRadians (30.0f), radius);
    const auto arcAfter = at (2.0f * pi + juce::degreesToRadians (30.0f), radius);
    EXPECT_LE (distance (pixel (knob, arcBefore.x, arcBefore.y), look::accent), 6);
    EXPECT_LE (distance (pixel (knob, arcAfter.x, arcAfter.y), look::track), 6);
    knob.setEnabled (false);
    EXPECT_LE (distance (pixel (knob, arcBefore.x, arcBefore.y), look::track.brighter (0.2f)), 6);
    knob.setEnabled (true);

    // The selectors' labels are tracked by 0.24 with three choices and by 0.1 with four: the
    // ink of an unselected label is as wide as its text at its own tracking.
    for (auto [selector, label, kerning, other] :
         { std::tuple { &three, "BROKEN", 0.24f, 0.1f }, std::tuple { &four, "SQUARE", 0.1f, 0.24f } })
    {
        ASSERT_EQ (selector->getLabels()[2], label);
        const auto image = corvane::test::render (panel);
        const float sw = (float) selector->getWidth() / (float) selector->getLabels().size();
        const auto body = sum (over ({ look::black.withAlpha ((juce::uint8) 0x47) }));
        int first = -1, last = -1;
        for (int x = juce::roundToInt (2.0f * sw + 4.0f); x < juce::roundToInt (3.0f * sw - 4.0f); ++x)
            for (int y = 4; y < selector->getHeight() - 4; ++y)
                if (sum (image.getPixelAt (selector->getX() + x, selector->getY() + y)) > body + 60)
                {
                    first = first < 0 ? x : first;
                    last = x;
                }
        ASSERT_GE (first, 0) << label;
        const auto ink = (float) (last - first + 1);
        const auto own = textWidth (label, withKerning (serifFont (10.5f), kerning));
        const auto wrong = textWidth (label, withKerning (serifFont (10.5f), other));
        EXPECT_LT (std::abs (ink - own), std::abs (ink - wrong)) << label << ": ink " << ink << ", text " << own;
    }

    corvane::test::writeSnapshot (corvane::test::render (panel, 2.0f), "widget-states@2x");
}

TEST_F (ParameterWidgets, ScreenFollowsEveryChangeOfTheParameterWithoutAnotherRepaint)
{
    CorvaneModeSelector mode (processor.state, "mode");
    CorvaneBypassButton bypass (processor.state, "bypass", "Bypass");
    CorvaneToggleButton autoGain (processor.state, "autogain", "Auto Gain");
    panel.add (mode, { 10, 10, 205, 24 });
    panel.add (bypass, { 10, 50, 62, 24 });
    panel.add (autoGain, { 90, 50, 110, 24 });
    ScreenWindow window (panel);
    ScreenWindow::pump (100);

    // Automation on the message thread, a preset load's set from the host's thread, and a user
    // change each reach the screen on their own.
    const struct
    {
        const char* change;
        juce::Component* widget;
        std::function<void()> apply;
    } cases[] = {
        { "mode automated", &mode, [&]
          { setReal ("mode", 2.0f); } },
        { "mode set from another thread", &mode, [&]
          { std::thread ([&]
                         { setReal ("mode", 1.0f); })
                .join(); } },
        { "bypass automated", &bypass, [&]
          { setReal ("bypass", 1.0f); } },
        { "bypass set from another thread", &bypass, [&]
          { std::thread ([&]
                         { setReal ("bypass", 0.0f); })
                .join(); } },
        { "auto gain clicked", &autoGain, [&]
          { window.click ({ 140.0f, 62.0f }); } },
        { "mode clicked", &mode, [&]
          { window.click ({ 20.0f, 22.0f }); } },
    };
    for (const auto& c : cases)
    {
        const auto before = window.capture (*c.widget);
        c.apply();
        ScreenWindow::pump (150);
        EXPECT_TRUE (window.showsLatest (*c.widget)) << c.change;
        EXPECT_FALSE (corvane::test::maxAlpha (before, before.getBounds()) == 0) << c.change;
    }
    EXPECT_FLOAT_EQ (real ("mode"), 0.0f);
    EXPECT_FALSE (autoGain.isOn());
}
} // namespace
