#include "X11Desktop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Before JUCE opens its own connection: the plug-ins' editors share the process's Xlib.
    corvane::host::x11::prepareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
