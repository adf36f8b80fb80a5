#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane::test
{
/** What the X server shows of a window on the desktop: the pixels of an area of the component
    that is the window (in its own coordinates), read back from the screen after the window's
    pending paints have reached it. A null image when there is no display or no window. */
juce::Image captureScreen (juce::Component& window, juce::Rectangle<int> area);

/** The pixels of an area of an X window (in its own coordinates) as the server holds them, read
    through an open Xlib display, given as a `Display*` (void* keeps Xlib out of JUCE code);
    embedded child windows included. A null image when the server refuses. */
juce::Image readWindowPixels (void* display, juce::pointer_sized_uint window, juce::Rectangle<int> area);
} // namespace corvane::test
