#pragma once

#include "OrvoltVisualiser.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneRotaryKnob.h"

namespace orvolt
{
class OrvoltProcessor;

/** Orvolt's window: the shell with the voicing selector in the header, the decay-plot strip and
    eight knobs in two rows of four. */
class OrvoltEditor : public orl::corv::CorvaneEditor
{
public:
    explicit OrvoltEditor (OrvoltProcessor& processor);
    ~OrvoltEditor() override;

    /** The shell's backdrop, header and controls for this plug-in. */
    static orl::corv::ShellStyle shellStyle();

private:
    void layoutBody() override;

    OrvoltVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob sizeKnob, decayKnob, darknessKnob, predelayKnob, diffusionKnob, widthKnob, mixKnob,
        outputKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoltEditor)
};
} // namespace orvolt
