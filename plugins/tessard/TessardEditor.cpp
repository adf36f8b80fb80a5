/*
 * Lays out the plug-in's controls over the shared shell and keeps a caption showing the current
 * latency. Knobs, selector and toggle are tied to the processor's parameters by id, so no code
 * here passes values between them. The one thing polled is the latency: a timer running every 100
 * ms reads it from the processor and rewrites the caption.
 */
#include "TessardEditor.h"

#include "TessardParameterTable.h"
#include "TessardProcessor.h"
#include "ui/Layout.h"
#include "ui/Palette.h"

namespace tessard
{
namespace layout = orl::corv::layout;

// The visualiser's callback and the processor member both hold a reference to p, so the processor
// must outlive this editor.
TessardEditor::TessardEditor (TessardProcessor& p)
    : orl::corv::CorvaneEditor (p, "Tessard", "Saturation & Distortion", shellStyle()),
      processor (p),
      visualiser ([&p]
                  { return p.snapshotParameters(); }),
      driveKnob (p.apvts, params::drive.id, {}),
      textureKnob (p.apvts, params::texture.id, {}),
      toneKnob (p.apvts, params::tone.id, {}),
      bodyKnob (p.apvts, params::body.id, {}),
      dynamicsKnob (p.apvts, params::dynamics.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      oversamplingCaption ("OVERSAMPLING", 11.5f, 0.32f),
      oversamplingSelector (p.apvts, params::oversampling.id),
      autoGainButton (p.apvts, params::autogain.id, "Auto Gain"),
      latencyCaption ({}, 9.5f, 0.24f)
{
    latencyCaption.colour = orl::corv::palette::textDim;
    latencyCaption.repaint();

    for (auto* child : std::initializer_list<juce::Component*> {
             &visualiser, &driveKnob, &textureKnob, &toneKnob, &bodyKnob, &dynamicsKnob, &mixKnob, &outputKnob,
             &oversamplingCaption, &oversamplingSelector, &autoGainButton, &latencyCaption })
        addAndMakeVisible (*child);

    // Fills the caption now, as the first timer tick comes only after 100 ms.
    timerCallback();

    completeShell();
    startTimer (100);
}

TessardEditor::~TessardEditor()
{
    // Stops the ticks while latencyCaption still exists; juce::Timer's own destructor runs only
    // after the members are gone.
    stopTimer();
}

juce::String TessardEditor::latencyText (int samples)
{
    return samples == 0 ? juce::String ("NO LATENCY") : "LATENCY " + juce::String (samples) + " SAMPLES";
}

void TessardEditor::timerCallback()
{
    // The processor's own timer keeps the reported latency in step with the oversampling
    // choice; reading it here needs no access to the audio thread.
    const auto text = latencyText (processor.getLatencySamples());
    // Repaints only on a change, not ten times a second.
    if (text != latencyCaption.text)
    {
        latencyCaption.text = text;
        latencyCaption.repaint();
    }
}

void TessardEditor::layoutBody()
{
    visualiser.setBounds (layout::visualiser);

    layout::placeKnobRow (197, driveKnob, textureKnob, toneKnob, bodyKnob);
    layout::placeKnobRow (333, dynamicsKnob, mixKnob, outputKnob);

    // The oversampling section fills the fourth column of the lower row.
    oversamplingCaption.setBounds (550, 333, 140, 14);
    // The section's four boxes share the centre x = 620: 550 + 140 / 2, 558 + 124 / 2 and 565 +
    // 110 / 2. Keep that sum when changing a width.
    oversamplingSelector.setBounds (558, 363, 124, 24);
    autoGainButton.setBounds (565, 399, 110, 24);
    latencyCaption.setBounds (550, 439, 140, 17);
}

// Static because the constructor calls it for the base class, before any member of this class
// exists.
orl::corv::ShellStyle TessardEditor::shellStyle()
{
    // The backdrop's variant 4 seeds Tessard's own haze and sprigs.
    return orl::corv::ShellStyle::withModeSelector (4, params::mode.id);
}
} // namespace tessard
