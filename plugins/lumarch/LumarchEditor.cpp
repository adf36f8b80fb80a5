/*
 * Builds the plug-in's window from knobs bound to parameters and keeps its tempo caption current
 * by polling. The constructor shows the children, fills the caption once and then starts the
 * timer. Each tick takes the sync state and division from the sync row, and the delay time and
 * host tempo from the values the processor last published. The time and division knobs share one
 * rectangle, so layoutBody places four knobs per row although nine exist.
 */
#include "LumarchEditor.h"

#include "LumarchParameterTable.h"
#include "LumarchProcessor.h"
#include "core/TempoDivisions.h"
#include "ui/Layout.h"

namespace lumarch
{
namespace layout = orl::corv::layout;

namespace
{
// The row starts 2 px below the echo strip (76 + 80 = 156) and ends at 180, 10 px above the upper
// knobs.
constexpr int rowY = 158, rowHeight = 22;
constexpr int upperKnobY = 190, lowerKnobY = 326;
} // namespace

// Both visualiser callbacks hold the processor by reference, so it must outlive the editor.
// syncRow is handed timeKnob and divisionKnob, which is why the header declares the knobs before
// it.
LumarchEditor::LumarchEditor (LumarchProcessor& p)
    : orl::corv::CorvaneEditor (p, "Lumarch", "Atmospheric Memory Delay", shellStyle()),
      processor (p),
      visualiser ([&p]
                  { return p.snapshotParameters (p.getHostBpm()); }, [&p]
                  { return p.getEffectiveDelayMs(); }),
      timeKnob (p.apvts, params::time.id, {}),
      divisionKnob (p.apvts, params::division.id, {}),
      feedbackKnob (p.apvts, params::feedback.id, {}),
      toneKnob (p.apvts, params::tone.id, {}),
      ageKnob (p.apvts, params::age.id, {}),
      wanderKnob (p.apvts, params::wander.id, {}),
      widthKnob (p.apvts, params::width.id, {}),
      mixKnob (p.apvts, params::mix.id, {}),
      outputKnob (p.apvts, params::output.id, {}),
      syncRow (p.apvts, params::sync.id, params::division.id, timeKnob, divisionKnob),
      pingPongButton (p.apvts, params::pingpong.id, "Ping-Pong")
{
    addAndMakeVisible (visualiser);
    syncRow.addTo (*this);
    for (auto* child : std::initializer_list<juce::Component*> {
             &pingPongButton, &timeKnob, &divisionKnob, &feedbackKnob, &toneKnob, &ageKnob, &wanderKnob, &widthKnob,
             &mixKnob, &outputKnob })
        addAndMakeVisible (*child);

    // Fills the caption now, as the first tick comes only 100 ms after startTimer.
    timerCallback();

    completeShell();
    startTimer (100);
}

LumarchEditor::~LumarchEditor()
{
    // The Timer base is destroyed after the members, and a tick uses syncRow, so the ticks have to
    // end here.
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
    // Without sync, neither the division nor the host tempo is looked at.
    if (! sync)
        return "FREE  " + timeText (delayMs);
    return orl::tempoDivisionChoices[division] + " = " + timeText (delayMs) + "  /  "
        + orl::corv::CorvaneSyncRow::tempoText (hostBpm);
}

void LumarchEditor::timerCallback()
{
    const bool sync = syncRow.isSynced();
    // What the engine used in the last block: with sync it already follows tempo and division.
    syncRow.show (sync, captionText (sync, syncRow.division(), processor.getEffectiveDelayMs(), processor.getHostBpm()));
}

void LumarchEditor::layoutBody()
{
    // Lower than the shared strip, to leave room for the sync row.
    visualiser.setBounds (0, 76, 768, 80);

    // Ping-pong at the right end of the row; the caption meets the division box.
    auto row = orl::corv::CorvaneSyncRow::span (rowY, rowHeight);
    // Each removeFromRight shrinks the row, so the order counts: 100 px for the button, a 10 px
    // gap, and the rest for the sync row.
    pingPongButton.setBounds (row.removeFromRight (100));
    row.removeFromRight (10);
    syncRow.setBounds (row, 0);

    layout::placeKnobRow (upperKnobY, timeKnob, feedbackKnob, toneKnob, ageKnob);
    layout::placeKnobRow (lowerKnobY, wanderKnob, widthKnob, mixKnob, outputKnob);
    // Has to follow placeKnobRow, which sets the bounds copied here.
    divisionKnob.setBounds (timeKnob.getBounds());
}

orl::corv::ShellStyle LumarchEditor::shellStyle()
{
    // The backdrop's variant 3 seeds Lumarch's own haze and sprigs.
    return orl::corv::ShellStyle::withModeSelector (3, params::mode.id);
}
} // namespace lumarch
