#pragma once

#include "LumarchVisualiser.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneRotaryKnob.h"
#include "ui/CorvaneSyncRow.h"
#include "ui/CorvaneToggleButton.h"

namespace lumarch
{
class LumarchProcessor;

/** Lumarch's window: the shell with the mode selector in the header, the echo strip, the sync
    row (sync, division box, tempo caption, ping-pong) and two rows of knobs. A 100 ms timer swaps the time knob for the division knob with sync,
    dims the division box without it, and keeps the tempo caption on the engine's delay time. */
class LumarchEditor : public orl::corv::CorvaneEditor,
                      private juce::Timer
{
public:
    explicit LumarchEditor (LumarchProcessor& processor);
    ~LumarchEditor() override;

    /** "450 ms" below a second (ties to even), "1.00 s" from 1000 ms. */
    static juce::String timeText (float milliseconds);

    /** The tempo caption: "FREE  450 ms", or "1/4 = 500 ms  /  120.0 BPM" with sync (with
        "120 BPM DEFAULT" when the host's tempo is missing or unusable). */
    static juce::String captionText (bool sync, int division, float delayMs, double hostBpm);

    /** The shell's backdrop, header and controls for this plug-in. */
    static orl::corv::ShellStyle shellStyle();

private:
    void layoutBody() override;
    void timerCallback() override;

    LumarchProcessor& processor;
    LumarchVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob timeKnob, divisionKnob, feedbackKnob, toneKnob, ageKnob, wanderKnob, widthKnob,
        mixKnob, outputKnob;
    orl::corv::CorvaneSyncRow syncRow;
    orl::corv::CorvaneToggleButton pingPongButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumarchEditor)
};
} // namespace lumarch
