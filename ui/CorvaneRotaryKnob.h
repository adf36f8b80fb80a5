#pragma once

#include "ui/KnobSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orl::corv
{
/** A captioned rotary knob with an editable value box under it, bound to a parameter by ID.
    Drags (fine with Ctrl held), wheel steps, a double-click or Alt+click reset to the default and
    typed values each reach the parameter as one change gesture; automation and preset loads move
    the knob back. Without a parameter of that ID the knob is unbound and drawn disabled. */
class CorvaneRotaryKnob : public juce::Component
{
public:
    /** An empty caption shows the parameter's name; either way in upper case. */
    CorvaneRotaryKnob (juce::AudioProcessorValueTreeState& state, const char* parameterId,
                       const juce::String& caption);
    ~CorvaneRotaryKnob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::String& getCaption() const noexcept { return caption; }
    juce::Slider& getSlider() noexcept { return slider; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    juce::String caption;
    detail::KnobSlider slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneRotaryKnob)
};
} // namespace orl::corv
