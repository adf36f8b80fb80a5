#pragma once

#include "WendalVisualiser.h"
#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/presets/CorvanePresetUi.h"

namespace wendal
{
class WendalProcessor;

/** Wendal's window: the shell, the bypass pill, the four knobs in one row, the tall wave strip
    and the preset bar and browser. */
class WendalEditor : public orl::corv::CorvaneEditor
{
public:
    explicit WendalEditor (WendalProcessor& processor);
    ~WendalEditor() override;

private:
    void layoutBody() override;

    orl::corv::CorvaneBypassButton bypassButton;
    WendalVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob rateKnob, depthKnob, mixKnob, outputKnob;
    orl::corv::CorvanePresetUi presetUi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendalEditor)
};
} // namespace wendal
