#pragma once

#include "CorvaneCaption.h"
#include "CorvaneRotaryKnob.h"
#include "CorvaneToggleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orl::corv
{
/** The tempo-sync row of a synchronised plug-in: the sync toggle, the division box and the tempo
    caption, and the swap of the free knob (time or rate) for the division knob. It owns the
    row's controls but is no component itself: the editor adds them as its own children (addTo),
    so the editor keeps the order and the coordinates of all its controls. The two knobs stay
    the editor's, placed in its knob grid. */
class CorvaneSyncRow
{
public:
    /** The division box's opacity while sync is off. */
    static constexpr float dimmedAlpha = 0.45f;

    CorvaneSyncRow (juce::AudioProcessorValueTreeState& state, const char* syncId, const char* divisionId,
                    CorvaneRotaryKnob& freeKnob, CorvaneRotaryKnob& divisionKnob);

    /** Adds the sync toggle, the division box and the caption to parent, in that order. */
    void addTo (juce::Component& parent);

    /** The row's span at y: from 60 px left of the first knob column's centre to 60 px right of
        the last. */
    static juce::Rectangle<int> span (int y, int height);

    /** Sync toggle and division box from the left of row, 10 px apart; the caption takes the
        rest after captionGap more pixels. */
    void setBounds (juce::Rectangle<int> row, int captionGap);

    bool isSynced() const;
    /** The "division" parameter's index, rounded to the nearest (ties to even). */
    int division() const;

    /** Shows the free or the division knob, enables or dims the division box, and repaints
        the caption only when its text changes. */
    void show (bool sync, const juce::String& caption);

    /** The host's tempo for the caption: "120.0 BPM", or "120 BPM DEFAULT" when the tempo is
        missing or unusable. */
    static juce::String tempoText (double hostBpm);

private:
    float raw (const char* id) const;

    juce::AudioProcessorValueTreeState& state;
    const char* syncId;
    const char* divisionId;
    CorvaneRotaryKnob& freeKnob;
    CorvaneRotaryKnob& divisionKnob;
    CorvaneToggleButton syncButton;
    juce::ComboBox divisionBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> divisionAttachment;
    CorvaneCaption caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneSyncRow)
};
} // namespace orl::corv
