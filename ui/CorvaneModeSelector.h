#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace orl::corv
{
/** A row of segments, one per choice of a choice parameter bound by ID. A press on another
    segment sets the parameter as one change gesture. Without a choice parameter of that ID the
    selector has no segments and is drawn disabled. */
class CorvaneModeSelector : public juce::Component
{
public:
    CorvaneModeSelector (juce::AudioProcessorValueTreeState& state, const char* parameterId);
    ~CorvaneModeSelector() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    /** The segment containing a local position, or -1. */
    int segmentAt (juce::Point<float> position) const noexcept;

    const juce::StringArray& getLabels() const noexcept { return labels; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    int getHoveredIndex() const noexcept { return hoveredIndex; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    float segmentWidth() const noexcept;

    juce::RangedAudioParameter* parameter = nullptr;
    juce::StringArray labels;
    int selectedIndex = 0;
    int hoveredIndex = -1;
    float fontHeight = 10.5f;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneModeSelector)
};
} // namespace orl::corv
