#include "OrvoltEditor.h"

#include "OrvoltParameterTable.h"
#include "OrvoltProcessor.h"
#include "presets/PresetFormat.h"
#include "ui/Layout.h"

namespace orvolt
{
namespace layout = orl::corv::layout;

OrvoltEditor::OrvoltEditor (OrvoltProcessor& p)
    : orl::corv::CorvaneEditor (p, "Orvolt", "Dark Atmospheric Reverb", orl::presets::pluginVersion),
      modeSelector (p.apvts, params::mode.id),
      bypassButton (p.apvts, params::bypass.id, "Bypass"),
      visualiser ([&p] { return p.snapshotParameters(); }),
      sizeKnob (p.apvts, params::size.id, {}),
      decayKnob (p.apvts, params::decay.id, {}),
      darknessKnob (p.apvts, params::darkness.id, {}),
      predelayKnob (p.apvts, params::predelay.id, {}),
      diffusionKnob (p.apvts, params::diffusion.id, {}),
      widthKnob (p.apvts, params::width.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      presetUi (*p.getPresetManager())
{
    for (auto* child : std::initializer_list<juce::Component*> {
             &visualiser, &modeSelector, &bypassButton, &sizeKnob, &decayKnob, &darknessKnob, &predelayKnob,
             &diffusionKnob, &widthKnob, &mixKnob, &outputKnob })
        addAndMakeVisible (*child);

    addAndMakeVisible (presetUi.bar);
    // Last and hidden, so the open browser lies above everything else.
    addChildComponent (presetUi.browser);

    sendLookAndFeelChange();
    setSize (768, 512);
}

OrvoltEditor::~OrvoltEditor() = default;

void OrvoltEditor::layoutBody()
{
    modeSelector.setBounds (layout::modeSelector);
    presetUi.bar.setBounds (layout::presetBar);
    presetUi.browser.setBounds (layout::browser);
    bypassButton.setBounds (layout::bypass);
    visualiser.setBounds (layout::visualiser);

    orl::corv::CorvaneRotaryKnob* knobs[] = { &sizeKnob, &decayKnob, &darknessKnob, &predelayKnob,
                                              &diffusionKnob, &widthKnob, &mixKnob, &outputKnob };
    for (int i = 0; i < 8; ++i)
        knobs[i]->setBounds (layout::knobX (i % 4), i < 4 ? 197 : 333, layout::knobWidth, layout::knobHeight);
}
} // namespace orvolt
