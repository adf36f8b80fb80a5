#include "ui/CorvaneRotaryKnob.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneRotaryKnob::CorvaneRotaryKnob (juce::AudioProcessorValueTreeState& state, const char* parameterId,
                                      const juce::String& captionText)
{
    auto* parameter = state.getParameter (parameterId);

    if (parameter != nullptr)
        attachment = std::make_unique<juce::SliderParameterAttachment> (*parameter, slider, state.undoManager);

    caption = (captionText.isNotEmpty() ? captionText
                                        : (parameter != nullptr ? parameter->getName (32) : juce::String()))
                  .toUpperCase();

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f,
                                juce::MathConstants<float>::pi * 2.75f, true);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 68, 17);
    slider.setVelocityModeParameters (0.7, 1, 0.0, true);
    slider.setTitle (caption);

    if (parameter != nullptr && parameter->getLabel().isNotEmpty())
        slider.setTextValueSuffix (" " + parameter->getLabel());

    addAndMakeVisible (slider);

    if (attachment == nullptr)
    {
        slider.textFromValueFunction = [] (double)
        { return juce::String(); }; // no value to show
        slider.updateText();
        setEnabled (false);
    }
}

CorvaneRotaryKnob::~CorvaneRotaryKnob()
{
    attachment.reset(); // no parameter callback may reach the slider while it goes
}

void CorvaneRotaryKnob::resized()
{
    // The caption strip is as high as the text box, 17 px, which keeps the dial centred in the
    // component.
    const auto k = juce::jmin (getHeight(), 17);
    slider.setBounds (0, k, getWidth(), getHeight() - k);
}

void CorvaneRotaryKnob::paint (juce::Graphics& g)
{
    g.setColour (palette::text.withAlpha ((juce::uint8) (isEnabled() ? 219 : 102)));
    drawTrackedText (g, caption,
                     { 0.0f, 0.0f, (float) getWidth(), (float) juce::jmin (getHeight(), 14) },
                     withKerning (serifFont (11.5f), 0.32f),
                     juce::Justification::centred);
}
} // namespace orl::corv
