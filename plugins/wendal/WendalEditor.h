#pragma once

#include "WendalVisualiser.h"
#include "ui/CorvaneEditor.h"
#include "ui/CorvaneRotaryKnob.h"

namespace wendal
{
class WendalProcessor;

/** Wendal's window: the shell without a mode selector, the four knobs in one row and the tall
    wave strip. */
class WendalEditor : public orl::corv::CorvaneEditor
{
public:
    explicit WendalEditor (WendalProcessor& processor);
    ~WendalEditor() override;

    /** The shell's backdrop, header and controls for this plug-in. */
    static orl::corv::ShellStyle shellStyle();

private:
    void layoutBody() override;

    WendalVisualiser visualiser;
    orl::corv::CorvaneRotaryKnob rateKnob, depthKnob, mixKnob, outputKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendalEditor)
};
} // namespace wendal
