#include "LumarchEditor.h"

#include "LumarchParameterTable.h"
#include "LumarchProcessor.h"
#include "core/TempoDivisions.h"
#include "ui/Layout.h"

#include <cmath>

namespace lumarch
{
namespace layout = orl::corv::layout;

namespace
{
constexpr int rowY = 158, rowHeight = 22;
constexpr int upperKnobY = 190, lowerKnobY = 326;
} // namespace

LumarchEditor::LumarchEditor (LumarchProcessor& p)
    : orl::corv::CorvaneEditor (p, "Lumarch", "Atmospheric Memory Delay", "1.0.0"),
      processor (p),
      modeSelector (p.apvts, params::mode.id),
      bypassButton (p.apvts, params::bypass.id, "Bypass"),
      visualiser (p.apvts, [&p] { return p.getEffectiveDelayMs(); }),
      syncButton (p.apvts, params::sync.id, "Sync"),
      pingPongButton (p.apvts, params::pingpong.id, "Ping-Pong"),
      tempoCaption ({}, 10.5f, 0.2f),
      timeKnob (p.apvts, params::time.id, {}),
      divisionKnob (p.apvts, params::division.id, {}),
      feedbackKnob (p.apvts, params::feedback.id, {}),
      toneKnob (p.apvts, params::tone.id, {}),
      ageKnob (p.apvts, params::age.id, {}),
      wanderKnob (p.apvts, params::wander.id, {}),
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
             &visualiser, &modeSelector, &bypassButton, &syncButton, &divisionBox, &tempoCaption, &pingPongButton,
             &timeKnob, &divisionKnob, &feedbackKnob, &toneKnob, &ageKnob, &wanderKnob, &widthKnob, &mixKnob,
             &outputKnob })
        addAndMakeVisible (*child);

    timerCallback();

    addAndMakeVisible (presetUi.bar);
    // Last and hidden, so the open browser lies above everything else.
    addChildComponent (presetUi.browser);

    sendLookAndFeelChange();
    setSize (layout::editorWidth, layout::editorHeight);
    startTimer (100);
}

LumarchEditor::~LumarchEditor()
{
    stopTimer();
}

juce::String LumarchEditor::timeText (float ms)
{
    if (ms >= 1000.0f)
        return juce::String ((double) ms * 0.001, 2) + " s";
    return juce::String (juce::roundToInt (ms)) + " ms";
}

juce::String LumarchEditor::captionText (bool sync, int division, float delayMs, double hostBpm)
{
    if (! sync)
        return "FREE  " + timeText (delayMs);
    const auto tempo = orl::isUsableTempo (hostBpm) ? juce::String (hostBpm, 1) + " BPM"
                                                    : juce::String ("120 BPM DEFAULT");
    return orl::tempoDivisionChoices[division] + " = " + timeText (delayMs) + "  /  " + tempo;
}

void LumarchEditor::timerCallback()
{
    auto raw = [this] (const char* id)
    {
        auto* value = processor.apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    };
    const bool sync = raw (params::sync.id) >= 0.5f;
    timeKnob.setVisible (! sync);
    divisionKnob.setVisible (sync);
    divisionBox.setEnabled (sync);
    divisionBox.setAlpha (sync ? 1.0f : 0.45f);

    // What the engine used in the last block: with sync it already follows tempo and division.
    const auto text = captionText (sync, (int) std::nearbyint (raw (params::division.id)), processor.getEffectiveDelayMs(),
                                   processor.getHostBpm());
    if (text != tempoCaption.text)
    {
        tempoCaption.text = text;
        tempoCaption.repaint();
    }
}

void LumarchEditor::layoutBody()
{
    modeSelector.setBounds (layout::modeSelector);
    presetUi.bar.setBounds (layout::presetBar);
    presetUi.browser.setBounds (layout::browser);
    bypassButton.setBounds (layout::bypass);
    // Lower than the shared strip, to leave room for the sync row.
    visualiser.setBounds (0, 76, 768, 80);

    // The sync row runs from 60 px left of the first knob column's centre to 60 px right of the last.
    const auto centre = [] (int column) { return layout::knobX (column) + layout::knobWidth / 2; };
    auto row = juce::Rectangle<int> (centre (0) - 60, rowY, 0, rowHeight).withRight (centre (3) + 60);
    syncButton.setBounds (row.removeFromLeft (72));
    row.removeFromLeft (10);
    divisionBox.setBounds (row.removeFromLeft (96));
    pingPongButton.setBounds (row.removeFromRight (100));
    row.removeFromRight (10);
    tempoCaption.setBounds (row);

    orl::corv::CorvaneRotaryKnob* upper[] = { &timeKnob, &feedbackKnob, &toneKnob, &ageKnob };
    orl::corv::CorvaneRotaryKnob* lower[] = { &wanderKnob, &widthKnob, &mixKnob, &outputKnob };
    for (int i = 0; i < layout::knobColumns; ++i)
    {
        upper[i]->setBounds (layout::knob (i, upperKnobY));
        lower[i]->setBounds (layout::knob (i, lowerKnobY));
    }
    divisionKnob.setBounds (timeKnob.getBounds());
}
} // namespace lumarch
