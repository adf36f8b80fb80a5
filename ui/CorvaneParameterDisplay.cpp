/*
 * Draws a slider's value in a framed box, using label colours set on the component itself so that
 * they override the look's. Typing is left to juce::Label, which opens a text editor on top.
 */
#include "ui/CorvaneParameterDisplay.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneParameterDisplay::CorvaneParameterDisplay()
    : juce::Label ({}, {})
{
    setJustificationType (juce::Justification::centred);
    setColour (juce::Label::textColourId, palette::text);
    setColour (juce::Label::backgroundColourId, palette::background.withAlpha ((juce::uint8) 0x66));
    setColour (juce::Label::outlineColourId, palette::outline.withAlpha ((juce::uint8) 0xBF));
    setColour (juce::Label::textWhenEditingColourId, palette::text);
    setColour (juce::Label::outlineWhenEditingColourId, palette::accent);
    setMinimumHorizontalScale (0.8f);
}

void CorvaneParameterDisplay::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    g.setColour (findColour (juce::Label::backgroundColourId));
    g.fillRect (r);

    const bool editing = isBeingEdited();
    g.setColour (findColour (editing ? juce::Label::outlineWhenEditingColourId : juce::Label::outlineColourId));
    g.drawRect (r, 1.0f);

    // The open editor shows the text itself, so drawing it here as well would put the old value
    // behind what is being typed.
    if (editing)
        return;

    const auto colour = findColour (juce::Label::textColourId);
    const float factor = isEnabled() ? 0.92f : 0.45f;
    // For an opaque colour the alpha rounds to 235 when enabled (255 * 0.92) and to 115 when
    // disabled (255 * 0.45).
    g.setColour (colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * factor))));
    g.setFont (withKerning (serifFont (13.0f), 0.08f));
    g.drawFittedText (getText(), { 0, 1, getWidth(), getHeight() }, juce::Justification::centred, 1, 0.8f);
}
} // namespace orl::corv
