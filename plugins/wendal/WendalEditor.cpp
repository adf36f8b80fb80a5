#include "WendalEditor.h"

#include "WendalParameterTable.h"
#include "WendalProcessor.h"
#include "ui/Layout.h"

namespace wendal
{
namespace layout = orl::corv::layout;

WendalEditor::WendalEditor (WendalProcessor& p)
    : orl::corv::CorvaneEditor (p, "Wendal", "Organic Modulation", shellStyle()),
      visualiser ([&p]
                  { return p.snapshotParameters(); }),
      rateKnob (p.apvts, params::rate.id, {}),
      depthKnob (p.apvts, params::depth.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {})
{
    addAndMakeVisible (visualiser);
    for (auto* knob : { &rateKnob, &depthKnob, &mixKnob, &outputKnob })
        addAndMakeVisible (*knob);

    completeShell();
}

WendalEditor::~WendalEditor() = default;

void WendalEditor::layoutBody()
{
    // Taller than the shared strip: Wendal has only one row of knobs.
    visualiser.setBounds (0, 76, 768, 214);

    layout::placeKnobRow (318, rateKnob, depthKnob, mixKnob, outputKnob);
}

orl::corv::ShellStyle WendalEditor::shellStyle()
{
    // The backdrop's variant 1 seeds Wendal's own haze and sprigs.
    return orl::corv::ShellStyle::withoutModeSelector (1);
}
} // namespace wendal
