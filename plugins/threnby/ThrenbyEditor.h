#pragma once

#include "ThrenbyVisualiser.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/CorvaneSyncRow.h"

namespace threnby
{
class ThrenbyProcessor;

/** Threnby's window: the shell with the mode selector in the header, the modulation strip, the
    sync row (sync, division box, rate caption) and two rows of knobs. A 100 ms timer swaps the rate knob for the division knob with sync,
    dims the division box without it, and keeps the rate caption current. */
class ThrenbyEditor : public orl::corv::CorvaneEditor,
                      private juce::Timer
{
public:
    explicit ThrenbyEditor (ThrenbyProcessor& processor);
    ~ThrenbyEditor() override;

    /** The caption: "FREE  1.00 HZ  /  CYCLE 1000 MS", or "1/4 = 2.00 HZ  /  120.0 BPM" with sync
        (with "120 BPM DEFAULT" when the host's tempo is missing or unusable), at the engine's rate. */
    static juce::String captionText (const ParameterSnapshot& settings, double hostBpm);

    /** The shell's backdrop, header and controls for this plug-in. */
    static orl::corv::ShellStyle shellStyle();

private:
    void layoutBody() override;
    void timerCallback() override;

    ThrenbyProcessor& processor;
    ThrenbyVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob rateKnob, divisionKnob, depthKnob, shapeKnob, swingKnob, phaseKnob, widthKnob,
        mixKnob, outputKnob;
    orl::corv::CorvaneSyncRow syncRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThrenbyEditor)
};
} // namespace threnby
