#include "ThrenbyEditor.h"

#include "ThrenbyParameterTable.h"
#include "ThrenbyProcessor.h"
#include "core/TempoDivisions.h"
#include "ui/Layout.h"

#include <cmath>

namespace threnby
{
namespace layout = orl::corv::layout;

namespace
{
constexpr int rowY = 160, rowHeight = 22;
constexpr int upperKnobY = 192, lowerKnobY = 328;
} // namespace

ThrenbyEditor::ThrenbyEditor (ThrenbyProcessor& p)
    : orl::corv::CorvaneEditor (p, "Threnby", "Organic Rhythmic Modulation", "1.0.0"),
      processor (p),
      modeSelector (p.apvts, params::mode.id),
      bypassButton (p.apvts, params::bypass.id, "Bypass"),
      visualiser (
          p.apvts, [&p] { return p.getEngine().getPublishedPhase(); },
          [&p] { return p.getEngine().getPublishedRate(); }),
      syncButton (p.apvts, params::sync.id, "Sync"),
      tempoCaption ({}, 10.5f, 0.2f),
      rateKnob (p.apvts, params::rate.id, {}),
      divisionKnob (p.apvts, params::division.id, {}),
      depthKnob (p.apvts, params::depth.id, {}),
      shapeKnob (p.apvts, params::shape.id, {}),
      swingKnob (p.apvts, params::swing.id, {}),
      phaseKnob (p.apvts, params::phase.id, {}),
      widthKnob (p.apvts, params::width.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      presetUi (*p.getPresetManager())
{
    divisionBox.addItemList (orl::tempoDivisionChoices, 1);
    divisionBox.setTitle ("Division");
    if (p.apvts.getParameter (params::division.id) != nullptr)
        divisionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            p.apvts, params::division.id, divisionBox);

    for (auto* child : std::initializer_list<juce::Component*> {
             &visualiser, &modeSelector, &bypassButton, &syncButton, &divisionBox, &tempoCaption, &rateKnob,
             &divisionKnob, &depthKnob, &shapeKnob, &swingKnob, &phaseKnob, &widthKnob, &mixKnob, &outputKnob })
        addAndMakeVisible (*child);

    timerCallback();

    addAndMakeVisible (presetUi.bar);
    // Last and hidden, so the open browser lies above everything else.
    addChildComponent (presetUi.browser);

    sendLookAndFeelChange();
    setSize (layout::editorWidth, layout::editorHeight);
    startTimer (100);
}

ThrenbyEditor::~ThrenbyEditor()
{
    stopTimer();
}

juce::String ThrenbyEditor::captionText (bool sync, float rateHz, int division, double hostBpm)
{
    const int index = juce::jlimit (0, 11, division);
    // The engine's rule for the modulator's rate.
    const double f = sync ? orl::effectiveTempo (hostBpm) / 60.0 / orl::beatsPerDivision (index)
                          : (double) juce::jlimit (0.01f, 40.0f, rateHz);
    const auto fText = juce::String (f, f < 10.0 ? 2 : 1) + " HZ";
    if (! sync)
        return "FREE  " + fText + "  /  CYCLE " + juce::String (juce::roundToInt (1000.0 / f)) + " MS";
    const auto tempo = orl::isUsableTempo (hostBpm) ? juce::String (hostBpm, 1) + " BPM"
                                                    : juce::String ("120 BPM DEFAULT");
    return orl::tempoDivisionChoices[index] + " = " + fText + "  /  " + tempo;
}

void ThrenbyEditor::timerCallback()
{
    auto raw = [this] (const char* id)
    {
        auto* value = processor.apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    };
    const bool sync = raw (params::sync.id) >= 0.5f;
    rateKnob.setVisible (! sync);
    divisionKnob.setVisible (sync);
    divisionBox.setEnabled (sync);
    divisionBox.setAlpha (sync ? 1.0f : 0.45f);

    const auto text = captionText (sync, raw (params::rate.id), (int) std::nearbyint (raw (params::division.id)), processor.getHostBpm());
    if (text != tempoCaption.text)
    {
        tempoCaption.text = text;
        tempoCaption.repaint();
    }
}

void ThrenbyEditor::layoutBody()
{
    modeSelector.setBounds (layout::modeSelector);
    presetUi.bar.setBounds (layout::presetBar);
    presetUi.browser.setBounds (layout::browser);
    bypassButton.setBounds (layout::bypass);
    // Lower than the shared strip, to leave room for the sync row.
    visualiser.setBounds (0, 76, 768, 82);

    // The sync row runs from 60 px left of the first knob column's centre to 60 px right of the last.
    const auto centre = [] (int column) { return layout::knobX (column) + layout::knobWidth / 2; };
    auto row = juce::Rectangle<int> (centre (0) - 60, rowY, 0, rowHeight).withRight (centre (3) + 60);
    syncButton.setBounds (row.removeFromLeft (72));
    row.removeFromLeft (10);
    divisionBox.setBounds (row.removeFromLeft (96));
    row.removeFromLeft (10);
    tempoCaption.setBounds (row);

    orl::corv::CorvaneRotaryKnob* upper[] = { &rateKnob, &depthKnob, &shapeKnob, &swingKnob };
    orl::corv::CorvaneRotaryKnob* lower[] = { &phaseKnob, &widthKnob, &mixKnob, &outputKnob };
    for (int i = 0; i < layout::knobColumns; ++i)
    {
        upper[i]->setBounds (layout::knob (i, upperKnobY));
        lower[i]->setBounds (layout::knob (i, lowerKnobY));
    }
    divisionKnob.setBounds (rateKnob.getBounds());
}
} // namespace threnby
