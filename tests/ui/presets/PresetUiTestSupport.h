#pragma once

#include "presets/PresetTestSupport.h"
#include "support/TempHome.h"
#include "ui/CorvaneEditor.h"
#include "ui/Layout.h"
#include "ui/Palette.h"
#include "presets/PresetFileNames.h"
#include "ui/presets/CorvanePresetUi.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <memory>

namespace corvane::test
{
/** An editor on the shell that holds one preset UI the way the plug-in editors do. */
class PresetTestEditor : public orl::corv::CorvaneEditor
{
public:
    explicit PresetTestEditor (PresetProcessor& owner);
    ~PresetTestEditor() override;

    orl::corv::CorvanePresetUi ui;

protected:
    void layoutBody() override;
};

/** A real editor window under Xvfb, HOME in a temporary folder, and mouse and key events sent
    through the window's peer so that focus, selection and click order are the toolkit's own. */
class PresetUiTest : public ::testing::Test
{
protected:
    void TearDown() override;

    /** Starts the presets with `factoryCount` factory presets and opens the editor window. */
    void start (int factoryCount = 6);

    orl::presets::PresetManager& manager() { return processor.presets(); }
    orl::corv::CorvanePresetBar& bar() { return editor->ui.bar; }
    orl::corv::CorvanePresetBrowser& browser() { return editor->ui.browser; }
    juce::File presetFolder() const { return home.presetFolder ("Tester"); }
    juce::String currentKey() { return manager().currentPreset().key; }

    void pump (int milliseconds = 20);
    void moveTo (juce::Component& target, juce::Point<int> local);
    void click (juce::Component& target, juce::Point<int> local);
    void doubleClick (juce::Component& target, juce::Point<int> local);
    void click (juce::Component& target) { click (target, target.getLocalBounds().getCentre()); }
    void press (const juce::KeyPress& key);
    void type (const juce::String& text);

    void openBrowser();
    /** Clicks a visible row of the preset list at x. */
    void clickRow (int row, int x = 60);
    void doubleClickRow (int row, int x = 60);
    int rowOf (const juce::String& key);
    /** Saves a user preset from the current settings without the UI. */
    juce::String saveUser (const juce::String& name, const juce::String& category = "User");

    /** The browser's picture at scale 1, also written as a PNG artefact under the build folder. */
    juce::Image snapshot (const juce::String& name, juce::Component* target = nullptr);

    TempHome home;
    PresetProcessor processor;
    std::unique_ptr<PresetTestEditor> editor;
    int loads = 0; // preset applications, counted by the before-apply hook

private:
    void send (juce::Component& target, juce::Point<int> local, bool down);
    juce::int64 clock = 0;
};
} // namespace corvane::test
