#pragma once

#include "support/WindowManagerAtoms.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

namespace orl::test
{
/** True when an X display is there to open real windows on. Without a window manager JUCE
    expects the window-manager atoms to exist, so they are created here first (once). */
inline bool prepareDesktop()
{
    return corvane::test::createWindowManagerAtoms();
}

/** The process's CPU time in seconds, all threads. */
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
        + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/** What an open window costs while nothing changes: the share of one core the process uses
    and the number of times the window painted. */
struct IdleCost
{
    double cpuShare = -1.0; // negative when there is no display
    int paints = 0;
};

/** Shows the component in a window of its own, lets it settle, then measures it for a while. */
inline IdleCost measureWindow (juce::Component& component, int milliseconds)
{
    // The window's content: every paint of any part of the window passes through here.
    struct Counter : juce::Component
    {
        int paints = 0;
        void paintOverChildren (juce::Graphics&) override { ++paints; }
    };

    IdleCost cost;
    if (! prepareDesktop())
        return cost;

    Counter window;
    window.setSize (component.getWidth(), component.getHeight());
    window.addAndMakeVisible (component);
    window.addToDesktop (0);
    window.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600); // first paint and caches

    window.paints = 0;
    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    const double cpuStart = processCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    cost.cpuShare = (processCpuSeconds() - cpuStart) / ((juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001);
    cost.paints = window.paints;

    window.removeFromDesktop();
    window.removeChildComponent (&component);
    return cost;
}

/** What the component adds to an empty window of its size: the test's own message loop polls
    and costs a few per cent of a core by itself, which no host's loop does. The difference of
    two such measurements jumps now and then by a per cent when the machine wakes something
    else, and noise only ever adds: a share that is not clearly small is measured again, up to
    three times, and the least is kept. The paints are the most any round saw. */
inline IdleCost idleCost (juce::Component& component, int milliseconds)
{
    constexpr double clearlySmall = 0.005;
    IdleCost result;
    for (int round = 0; round < 3; ++round)
    {
        juce::Component blank;
        blank.setSize (component.getWidth(), component.getHeight());
        const auto base = measureWindow (blank, milliseconds);
        if (base.cpuShare < 0.0)
            return base;
        const auto cost = measureWindow (component, milliseconds);
        const auto share = juce::jmax (0.0, cost.cpuShare - base.cpuShare);
        result.cpuShare = round == 0 ? share : juce::jmin (result.cpuShare, share);
        result.paints = juce::jmax (result.paints, cost.paints);
        if (result.cpuShare < clearlySmall)
            break;
    }
    return result;
}
} // namespace orl::test
