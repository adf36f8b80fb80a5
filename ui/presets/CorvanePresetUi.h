#pragma once

#include "presets/PresetManager.h"
#include "ui/presets/CorvanePresetBar.h"
#include "ui/presets/CorvanePresetBrowser.h"
#include "ui/presets/PresetView.h"

namespace orl::corv
{
/** What every plug-in editor holds for its presets: the shared view state, the preset bar
    and the browser it opens. Not a component: the editor adds `bar` as a visible child and
    `browser` as a hidden child after all its others, and sets their bounds. Must not outlive
    the manager. */
class CorvanePresetUi
{
public:
    explicit CorvanePresetUi (orl::presets::PresetManager& manager);

    /** Opens the browser, or closes it when it is open (the bar's name click). */
    void toggleBrowser();

    orl::presets::PresetManager& manager;
    PresetView view;
    CorvanePresetBar bar;
    CorvanePresetBrowser browser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvanePresetUi)
};
} // namespace orl::corv
