#pragma once

#include "OrvoltVisualiser.h"
#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/presets/CorvanePresetUi.h"

namespace orvolt
{
class OrvoltProcessor;

/** Orvolt's window: the shell with the voicing selector and bypass pill in the header, the
    decay-plot strip, eight knobs in two rows of four, and the preset bar and browser. */
class OrvoltEditor : public orl::corv::CorvaneEditor
{
public:
    explicit OrvoltEditor (OrvoltProcessor& processor);
    ~OrvoltEditor() override;

private:
    void layoutBody() override;

    orl::corv::CorvaneModeSelector modeSelector;
    orl::corv::CorvaneBypassButton bypassButton;
    OrvoltVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob sizeKnob, decayKnob, darknessKnob, predelayKnob, diffusionKnob, widthKnob, mixKnob,
        outputKnob;
    orl::corv::CorvanePresetUi presetUi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoltEditor)
};
} // namespace orvolt
