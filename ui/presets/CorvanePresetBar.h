#pragma once

#include "presets/PresetManager.h"
#include "ui/CorvaneTextButton.h"
#include "ui/presets/PresetView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace orl::corv
{
/** The header strip that shows the current preset with its modified mark and badge, steps to
    the previous or next preset of the browser's list and opens the browser. */
class CorvanePresetBar : public juce::Component,
                         private juce::Timer
{
public:
    CorvanePresetBar (orl::presets::PresetManager& manager, PresetView& view);
    ~CorvanePresetBar() override;

    /** Re-reads the manager; repaints only when the shown name, badge or modified state changed. */
    void refreshStatus();

    /** -1 previous, +1 next, wrapping; steps through the whole catalogue when the view's list is empty. */
    void step (int direction);

    std::function<void()> onOpenBrowser;
    /** Receives every step's message; empty by default, so the bar shows no errors. */
    std::function<void (const juce::String&)> onMessage;

    const juce::String& getShownName() const noexcept { return shownName; }
    const juce::String& getBadge() const noexcept { return badge; }
    bool isShownModified() const noexcept { return modified; }
    juce::Rectangle<int> getNameArea() const noexcept { return nameArea; }
    CorvaneTextButton& getPreviousButton() noexcept { return previousButton; }
    CorvaneTextButton& getNextButton() noexcept { return nextButton; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    orl::presets::PresetResult stepResult (int direction);

    orl::presets::PresetManager& manager;
    PresetView& view;
    CorvaneTextButton previousButton { {}, 9.5f };
    CorvaneTextButton nextButton { {}, 9.5f };
    juce::Rectangle<int> nameArea;
    juce::String shownName;
    juce::String badge;
    bool modified = false;
    bool nameHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvanePresetBar)
};
} // namespace orl::corv
