/*
 * Lays out the knobs, visualiser and sync row, and keeps the row's caption current. The visualiser
 * pulls its settings, phase and rate through callbacks, while a 100 ms timer passes a fresh
 * parameter snapshot and the host tempo through captionText to the row.
 */
#include "ThrenbyEditor.h"

#include "RhythmEngine.h"
#include "ThrenbyParameterTable.h"
#include "ThrenbyProcessor.h"
#include "core/TempoDivisions.h"
#include "ui/Layout.h"

namespace threnby
{
namespace layout = orl::corv::layout;

namespace
{
// The visualiser ends at y = 76 + 82 = 158, so the row fits between it and the upper knobs, from
// 160 to 182; these values have to move together.
constexpr int rowY = 160, rowHeight = 22;
constexpr int upperKnobY = 192, lowerKnobY = 328;
} // namespace

// The visualiser's callbacks hold the processor by reference, so it must outlive the editor.
ThrenbyEditor::ThrenbyEditor (ThrenbyProcessor& p)
    : orl::corv::CorvaneEditor (p, "Threnby", "Organic Rhythmic Modulation", shellStyle()),
      processor (p),
      visualiser ([&p]
                  { return p.snapshotParameters(); }, [&p]
                  { return p.getEngine().getPublishedPhase(); },
                  [&p]
                  { return p.getEngine().getPublishedRate(); }),
      rateKnob (p.apvts, params::rate.id, {}),
      divisionKnob (p.apvts, params::division.id, {}),
      depthKnob (p.apvts, params::depth.id, {}),
      shapeKnob (p.apvts, params::shape.id, {}),
      swingKnob (p.apvts, params::swing.id, {}),
      phaseKnob (p.apvts, params::phase.id, {}),
      widthKnob (p.apvts, params::width.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      syncRow (p.apvts, params::sync.id, params::division.id, rateKnob, divisionKnob)
{
    addAndMakeVisible (visualiser);
    syncRow.addTo (*this);
    for (auto* child : std::initializer_list<juce::Component*> {
             &rateKnob, &divisionKnob, &depthKnob, &shapeKnob, &swingKnob, &phaseKnob, &widthKnob, &mixKnob, &outputKnob })
        addAndMakeVisible (*child);

    // Called once by hand so that the row has its state and caption before the first tick, 100 ms
    // later.
    timerCallback();

    completeShell();
    startTimer (100);
}

ThrenbyEditor::~ThrenbyEditor()
{
    // A tick uses syncRow, so ticks must end before the members are destroyed.
    stopTimer();
}

juce::String ThrenbyEditor::captionText (const ParameterSnapshot& settings, double hostBpm)
{
    const auto f = modulatorRateHz (settings, hostBpm);
    const auto fText = juce::String (f, f < 10.0 ? 2 : 1) + " HZ";
    // The free rate is at least 0.01 Hz, which keeps the division finite. At 2 Hz the text reads
    // "FREE  2.00 HZ  /  CYCLE 500 MS".
    if (! settings.sync)
        return "FREE  " + fText + "  /  CYCLE " + juce::String (juce::roundToInt (1000.0 / f)) + " MS";
    return orl::tempoDivisionChoices[settings.division] + " = " + fText + "  /  "
        + orl::corv::CorvaneSyncRow::tempoText (hostBpm);
}

void ThrenbyEditor::timerCallback()
{
    const auto settings = processor.snapshotParameters();
    syncRow.show (settings.sync, captionText (settings, processor.getHostBpm()));
}

void ThrenbyEditor::layoutBody()
{
    // Lower than the shared strip, to leave room for the sync row.
    visualiser.setBounds (0, 76, 768, 82);

    syncRow.setBounds (orl::corv::CorvaneSyncRow::span (rowY, rowHeight), 10);

    layout::placeKnobRow (upperKnobY, rateKnob, depthKnob, shapeKnob, swingKnob);
    layout::placeKnobRow (lowerKnobY, phaseKnob, widthKnob, mixKnob, outputKnob);
    // Must follow the placement of the upper row, or the division knob would copy the bounds of
    // the previous layout.
    divisionKnob.setBounds (rateKnob.getBounds());
}

orl::corv::ShellStyle ThrenbyEditor::shellStyle()
{
    // The backdrop's variant 5 seeds Threnby's own haze and sprigs.
    return orl::corv::ShellStyle::withModeSelector (5, params::mode.id);
}
} // namespace threnby
