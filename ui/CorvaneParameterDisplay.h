#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** The editable value box under a knob; the look and feel creates it as the slider's text box. */
class CorvaneParameterDisplay : public juce::Label
{
public:
    CorvaneParameterDisplay();

    void paint (juce::Graphics&) override;
};
} // namespace orl::corv
