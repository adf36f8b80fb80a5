#pragma once

#include "support/SnapshotFile.h"
#include "support/TempHome.h"
#include "support/TestPlayHead.h"
#include "support/VisualiserTestSupport.h"
#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneCaption.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/Layout.h"
#include "ui/presets/CorvanePresetBar.h"
#include "ui/presets/CorvanePresetBrowser.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace orl::test
{
/** The editor's direct children of one type, in child order. */
template <typename Type>
std::vector<Type*> childrenOfType (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

/** Renders the component headless at scale 1 and keeps the picture as a PNG in the build folder's
    snapshots, for looking at. */
inline juce::Image snapshot (juce::Component& component, const juce::String& fileName)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    corvane::test::writeSnapshot (image, fileName);
    return image;
}

/** Lets timers and asynchronous updates run for a while. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The sum of the three colour channels: a rough measure of how bright a pixel looks. */
inline float brightness (juce::Colour c) { return (float) (c.getRed() + c.getGreen() + c.getBlue()); }

/** A press inside the component at a local position, as the mouse delivers it. */
inline juce::MouseEvent pressAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position,
             now, 1, false };
}

/** A plug-in's processor with its editor open, in a home folder of its own. */
template <typename Processor>
struct EditorFixture : ::testing::Test
{
    corvane::test::TempHome home;
    Processor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };

    juce::ComboBox& divisionBox() { return *childrenOfType<juce::ComboBox> (*editor).at (0); }
    orl::corv::CorvaneCaption& tempoCaption() { return *childrenOfType<orl::corv::CorvaneCaption> (*editor).at (0); }
    orl::corv::CorvaneRotaryKnob& knob (size_t index)
    {
        return *childrenOfType<orl::corv::CorvaneRotaryKnob> (*editor).at (index);
    }

    /** One block through the processor, so it publishes what it derives from the host's tempo. */
    void processBlock (corvane::test::TestPlayHead& head)
    {
        processor.setPlayHead (&head);
        processor.prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};

/** The shell's preset bar and its browser: in their places, the browser hidden and topmost. */
inline void expectPresetBarAndBrowser (juce::Component& editor)
{
    auto bars = childrenOfType<orl::corv::CorvanePresetBar> (editor);
    auto browsers = childrenOfType<orl::corv::CorvanePresetBrowser> (editor);
    ASSERT_EQ (bars.size(), 1u);
    ASSERT_EQ (browsers.size(), 1u);
    EXPECT_EQ (bars[0]->getBounds(), orl::corv::layout::presetBar);
    EXPECT_EQ (browsers[0]->getBounds(), orl::corv::layout::browser);
    EXPECT_FALSE (browsers[0]->isVisible());
    EXPECT_EQ (editor.getChildren().getLast(), browsers[0]) << "the open browser must lie above everything";
}
} // namespace orl::test
