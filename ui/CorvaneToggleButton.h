#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orl::corv
{
/** An on/off pill bound to a (boolean) parameter by ID. A release inside the pill flips the
    parameter as one change gesture; automation and preset loads flip the pill back. Without a
    parameter of that ID the pill is unbound and drawn disabled. */
class CorvaneToggleButton : public juce::Component
{
public:
    /** An empty caption shows the parameter's name; either way in upper case. */
    CorvaneToggleButton (juce::AudioProcessorValueTreeState& state, const char* parameterId,
                         const juce::String& caption);
    ~CorvaneToggleButton() override;

    void paint (juce::Graphics&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    const juce::String& getCaption() const noexcept { return caption; }
    bool isOn() const noexcept { return state; }
    bool isHovered() const noexcept { return hovered; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    juce::RangedAudioParameter* parameter = nullptr;
    juce::String caption;
    bool state = false;
    bool hovered = false;
    float fontHeight = 9.5f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneToggleButton)
};
} // namespace orl::corv
