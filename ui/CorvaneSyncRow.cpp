#include "CorvaneSyncRow.h"

#include "Layout.h"
#include "core/TempoDivisions.h"

#include <cmath>

namespace orl::corv
{
CorvaneSyncRow::CorvaneSyncRow (juce::AudioProcessorValueTreeState& s, const char* sync, const char* division,
                                CorvaneRotaryKnob& free, CorvaneRotaryKnob& divisionDial)
    : state (s),
      syncId (sync),
      divisionId (division),
      freeKnob (free),
      divisionKnob (divisionDial),
      syncButton (s, sync, "Sync"),
      caption ({}, 10.5f, 0.2f)
{
    // The items must be in the box before the attachment is made, since it selects one by its
    // position in the list. IDs start at 1 because juce uses 0 for no selection.
    divisionBox.addItemList (orl::tempoDivisionChoices, 1);
    divisionBox.setTitle ("Division");
    if (s.getParameter (division) != nullptr)
        divisionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            s, division, divisionBox);
}

void CorvaneSyncRow::addTo (juce::Component& parent)
{
    parent.addAndMakeVisible (syncButton);
    parent.addAndMakeVisible (divisionBox);
    parent.addAndMakeVisible (caption);
}

juce::Rectangle<int> CorvaneSyncRow::span (int y, int height)
{
    const auto centre = [] (int column)
    { return layout::knobX (column) + layout::knobWidth / 2; };
    return juce::Rectangle<int> (centre (0) - 60, y, 0, height).withRight (centre (layout::knobColumns - 1) + 60);
}

void CorvaneSyncRow::setBounds (juce::Rectangle<int> row, int captionGap)
{
    // Slices come off the left, so the order of calls is the layout. A 300 px row with a
    // captionGap of 14 puts the toggle at 0 to 72, the box at 82 to 178 and the caption at 192 to
    // 300.
    syncButton.setBounds (row.removeFromLeft (72));
    row.removeFromLeft (10);
    divisionBox.setBounds (row.removeFromLeft (96));
    row.removeFromLeft (captionGap);
    caption.setBounds (row);
}

float CorvaneSyncRow::raw (const char* id) const
{
    // An unknown ID reads as 0, which means not synced and division 0.
    auto* value = state.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

bool CorvaneSyncRow::isSynced() const
{
    return raw (syncId) >= 0.5f;
}

int CorvaneSyncRow::division() const
{
    // A bare cast would turn 2.999 into 2.
    return (int) std::nearbyint (raw (divisionId));
}

void CorvaneSyncRow::show (bool sync, const juce::String& text)
{
    freeKnob.setVisible (! sync);
    divisionKnob.setVisible (sync);
    divisionBox.setEnabled (sync);
    divisionBox.setAlpha (sync ? 1.0f : dimmedAlpha);

    if (text != caption.text)
    {
        caption.text = text;
        caption.repaint();
    }
}

juce::String CorvaneSyncRow::tempoText (double hostBpm)
{
    return orl::isUsableTempo (hostBpm) ? juce::String (hostBpm, 1) + " BPM" : juce::String ("120 BPM DEFAULT");
}
} // namespace orl::corv
