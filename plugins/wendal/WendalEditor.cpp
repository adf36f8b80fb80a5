#include "WendalEditor.h"

#include "WendalParameterTable.h"
#include "WendalProcessor.h"
#include "presets/PresetFormat.h"
#include "ui/Layout.h"

namespace wendal
{
namespace layout = orl::corv::layout;

WendalEditor::WendalEditor (WendalProcessor& p)
    : orl::corv::CorvaneEditor (p, "Wendal", "Organic Modulation", orl::presets::pluginVersion),
      bypassButton (p.apvts, params::bypass.id, "Bypass"),
      visualiser ([&p] { return p.snapshotParameters(); }),
      rateKnob (p.apvts, params::rate.id, {}),
      depthKnob (p.apvts, params::depth.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      presetUi (*p.getPresetManager())
{
    addAndMakeVisible (visualiser);
    addAndMakeVisible (bypassButton);
    for (auto* knob : { &rateKnob, &depthKnob, &mixKnob, &outputKnob })
        addAndMakeVisible (*knob);

    addAndMakeVisible (presetUi.bar);
    // Last and hidden, so the open browser lies above everything else.
    addChildComponent (presetUi.browser);

    sendLookAndFeelChange();
    setSize (768, 512);
}

WendalEditor::~WendalEditor() = default;

void WendalEditor::layoutBody()
{
    presetUi.bar.setBounds (layout::presetBar);
    presetUi.browser.setBounds (layout::browser);
    bypassButton.setBounds (layout::bypass);
    // Taller than the shared strip: Wendal has only one row of knobs.
    visualiser.setBounds (0, 76, 768, 214);

    orl::corv::CorvaneRotaryKnob* knobs[] = { &rateKnob, &depthKnob, &mixKnob, &outputKnob };
    for (int i = 0; i < 4; ++i)
        knobs[i]->setBounds (layout::knobX (i), 318, layout::knobWidth, layout::knobHeight);
}
} // namespace wendal
