#include "ui/KeyboardFocusKeeper.h"

namespace orl::corv
{
KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& r)
    : root (r)
{
    root.addMouseListener (this, true);
    root.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    root.removeKeyListener (this);
    root.removeMouseListener (this);
}

juce::Component* KeyboardFocusKeeper::focusedInside() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && (focused == &root || root.isParentOf (focused)) ? focused : nullptr;
}

// The peer's restore puts the keyboard back on what had it before the click, while the component
// the click chose still shows and takes the keyboard. Any other move (a grab by an action, Tab)
// is left alone.
bool KeyboardFocusKeeper::restoresStale (juce::Component* focused) const
{
    auto* wanted = chosen.get();
    return wanted != nullptr && focused != nullptr && focused == beforeClick.get() && focused != wanted
        && wanted->isShowing() && wanted->getWantsKeyboardFocus();
}

void KeyboardFocusKeeper::mouseDown (const juce::MouseEvent&)
{
    // Runs after the clicked component has taken the keyboard.
    beforeClick = settled;
    chosen = focusedInside();
}

void KeyboardFocusKeeper::mouseUp (const juce::MouseEvent&)
{
    // The click's action (a button's, a value box's) may have focused another component; when the
    // focus is back on what had it before the click, that is the peer's restore, not the action.
    auto* focused = focusedInside();
    if (focused != beforeClick.get() || chosen == nullptr)
        chosen = focused;
    else if (restoresStale (focused))
        chosen->grabKeyboardFocus();
}

bool KeyboardFocusKeeper::keyPressed (const juce::KeyPress&, juce::Component*)
{
    chosen = nullptr;
    return false;
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (restoresStale (focused))
    {
        chosen->grabKeyboardFocus();
        return;
    }
    if (auto* inside = focusedInside())
        settled = inside;
}
} // namespace orl::corv
