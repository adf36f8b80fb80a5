#pragma once

#include "TessardVisualiser.h"
#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneCaption.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/CorvaneToggleButton.h"
#include "ui/presets/CorvanePresetUi.h"

namespace tessard
{
class TessardProcessor;

/** Tessard's window: the shell with the mode selector and bypass pill in the header, the
    transfer-curve strip, seven knobs in two rows, the oversampling section with its latency
    caption, and the preset bar and browser. */
class TessardEditor : public orl::corv::CorvaneEditor,
                      private juce::Timer
{
public:
    explicit TessardEditor (TessardProcessor& processor);
    ~TessardEditor() override;

    /** The caption's text for a latency in samples. */
    static juce::String latencyText (int samples);

private:
    void layoutBody() override;

    void timerCallback() override;

    TessardProcessor& processor;
    orl::corv::CorvaneModeSelector modeSelector;
    orl::corv::CorvaneBypassButton bypassButton;
    TessardVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob driveKnob, textureKnob, toneKnob, bodyKnob, dynamicsKnob, mixKnob, outputKnob;
    orl::corv::CorvaneCaption oversamplingCaption;
    orl::corv::CorvaneModeSelector oversamplingSelector;
    orl::corv::CorvaneToggleButton autoGainButton;
    orl::corv::CorvaneCaption latencyCaption;
    orl::corv::CorvanePresetUi presetUi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardEditor)
};
} // namespace tessard
