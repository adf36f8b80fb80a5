#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** Keeps the keyboard on the component a click inside an editor gave it to.

    Under a window manager a click into an editor that the host has embedded first moves X's input
    focus to the host's top-level window, and JUCE takes it back when the clicked field grabs the
    keyboard. JUCE's peer sees the focus leave before the click and come back after it, and on its
    return it puts the keyboard back on the component that had it before the click, over the field
    the click (or the click's action, such as opening the Save As form) has just focused. This
    notices that and hands the keyboard back to the field the click chose. A key that reaches the
    editor itself (Tab) leaves focus to the keyboard again.

    The restore is told by where it goes: back to what had the keyboard before the click, while
    the chosen component still shows. Code that moves the keyboard after a click should therefore
    do so in the click's own handling (as the kit's buttons and value boxes do), or hide what the
    click chose, as a closing form does. */
class KeyboardFocusKeeper : private juce::MouseListener,
                            private juce::KeyListener,
                            private juce::FocusChangeListener
{
public:
    explicit KeyboardFocusKeeper (juce::Component& root);
    ~KeyboardFocusKeeper() override;

private:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component* focusedInside() const;
    bool restoresStale (juce::Component* focused) const;

    juce::Component& root;
    // What had the keyboard before the click, and what the click gave it to.
    juce::WeakReference<juce::Component> settled, beforeClick, chosen;

    JUCE_DECLARE_NON_COPYABLE (KeyboardFocusKeeper)
};
} // namespace orl::corv
