/*
 * Builds the window by binding each knob to a parameter id on the processor's value tree and
 * giving the visualiser a callback that takes a fresh parameter snapshot. The callback holds the
 * processor by reference, so the processor must outlive the editor.
 */
#include "OrvoltEditor.h"

#include "OrvoltParameterTable.h"
#include "OrvoltProcessor.h"
#include "ui/Layout.h"

namespace orvolt
{
namespace layout = orl::corv::layout;

OrvoltEditor::OrvoltEditor (OrvoltProcessor& p)
    : orl::corv::CorvaneEditor (p, "Orvolt", "Dark Atmospheric Reverb", shellStyle()),
      visualiser ([&p]
                  { return p.snapshotParameters(); }),
      sizeKnob (p.apvts, params::size.id, {}),
      decayKnob (p.apvts, params::decay.id, {}),
      darknessKnob (p.apvts, params::darkness.id, {}),
      predelayKnob (p.apvts, params::predelay.id, {}),
      diffusionKnob (p.apvts, params::diffusion.id, {}),
      widthKnob (p.apvts, params::width.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {})
{
    for (auto* child : std::initializer_list<juce::Component*> {
             &visualiser, &sizeKnob, &decayKnob, &darknessKnob, &predelayKnob, &diffusionKnob, &widthKnob,
             &mixKnob, &outputKnob })
        addAndMakeVisible (*child);

    // By now the child components exist and a virtual call reaches this class's layoutBody;
    // neither holds while the base constructor runs.
    completeShell();
}

OrvoltEditor::~OrvoltEditor() = default;

void OrvoltEditor::layoutBody()
{
    visualiser.setBounds (layout::visualiser);

    // Both rows keep the parameter table's order; mode and bypass have no knob here.
    layout::placeKnobRow (197, sizeKnob, decayKnob, darknessKnob, predelayKnob);
    layout::placeKnobRow (333, diffusionKnob, widthKnob, mixKnob, outputKnob);
}

// Static because the constructor calls it for the base class, before any member exists.
orl::corv::ShellStyle OrvoltEditor::shellStyle()
{
    // The backdrop's variant 2 seeds Orvolt's own haze and sprigs.
    return orl::corv::ShellStyle::withModeSelector (2, params::mode.id);
}
} // namespace orvolt
