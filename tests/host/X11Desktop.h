#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editor tests need of the X server beyond JUCE: a display prepared for a host
    without a window manager, screen captures that include the plug-in's embedded window, and
    pointer events that the server itself generates (XTest), as a real mouse does. */
namespace corvane::host::x11
{
/** Call once before JUCE starts: thread support in Xlib, the window-manager atoms that JUCE
    expects a window manager to have created, and an error handler that logs instead of exiting.
    False when there is no display. */
bool prepareDisplay();

bool hasDisplay();

/** The screen pixels of a rectangle of a top-level window (in its own pixel coordinates),
    embedded child windows included. */
juce::Image captureWindow (juce::ComponentPeer& peer, juce::Rectangle<int> area);

/** Presses the left button at a screen position, moves by (dx, dy) in `steps` steps and
    releases, with `pump` run after every event so both ends of the X connection catch up. */
void dragOnScreen (juce::Point<int> start, juce::Point<int> delta, int steps, const std::function<void()>& pump);
} // namespace corvane::host::x11
