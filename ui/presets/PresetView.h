#pragma once

#include <juce_core/juce_core.h>

namespace orl::corv
{
/** What the preset list shows, shared by the preset bar and the browser so that the bar's
    stepping follows the list the user last looked at. The arguments of the manager's filter. */
struct PresetView
{
    juce::String search;   // empty: no search
    juce::String category; // empty: every category
    int tab = 0;           // 0 all, 1 factory, 2 user, 3 favourites
};
} // namespace orl::corv
