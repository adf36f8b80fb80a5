#pragma once

#include "TessardVisualiser.h"
#include "ui/CorvaneCaption.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/CorvaneToggleButton.h"

namespace tessard
{
class TessardProcessor;

/** Tessard's window: the shell with the mode selector in the header, the transfer-curve strip,
    seven knobs in two rows and the oversampling section with its latency caption. */
class TessardEditor : public orl::corv::CorvaneEditor,
                      private juce::Timer
{
public:
    explicit TessardEditor (TessardProcessor& processor);
    ~TessardEditor() override;

    /** The caption's text for a latency in samples. */
    static juce::String latencyText (int samples);

    /** The shell's backdrop, header and controls for this plug-in. */
    static orl::corv::ShellStyle shellStyle();

private:
    void layoutBody() override;

    void timerCallback() override;

    TessardProcessor& processor;
    TessardVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob driveKnob, textureKnob, toneKnob, bodyKnob, dynamicsKnob, mixKnob, outputKnob;
    orl::corv::CorvaneCaption oversamplingCaption;
    orl::corv::CorvaneModeSelector oversamplingSelector;
    orl::corv::CorvaneToggleButton autoGainButton;
    orl::corv::CorvaneCaption latencyCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessardEditor)
};
} // namespace tessard
