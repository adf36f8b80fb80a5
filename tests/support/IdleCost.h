#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

namespace orl::test
{
/** True when an X display is there to open real windows on. Without a window manager JUCE
    expects the window-manager atoms to exist, so they are created here first (once). */
inline bool prepareDesktop()
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return false;
    static const bool prepared = []
    {
        for (auto* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                            "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_WINDOW_TYPE_NORMAL", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
                            "_NET_WM_ALLOWED_ACTIONS", "_NET_WORKAREA" })
        {
            juce::ChildProcess xprop;
            if (! xprop.start (juce::StringArray { "xprop", "-root", "-f", atom, "8s", "-set", atom, "x" })
                || ! xprop.waitForProcessToFinish (5000) || xprop.getExitCode() != 0)
                return false;
        }
        return true;
    }();
    return prepared;
}

/** The process's CPU time in seconds, all threads. */
inline double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
           + 1.0e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/** Shows the component in a window of its own, lets it settle, then measures the share of one
    core that the process uses while nothing changes. Negative when there is no display. */
inline double windowCpuShare (juce::Component& component, int milliseconds)
{
    if (! prepareDesktop())
        return -1.0;
    component.setVisible (true);
    component.addToDesktop (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (600); // first paint and caches

    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    const double cpuStart = processCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    const double share = (processCpuSeconds() - cpuStart) / ((juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001);

    component.removeFromDesktop();
    return share;
}

/** What the component adds to an empty window of its size: the test's own message loop polls
    and costs a few per cent of a core by itself, which no host's loop does. */
inline double idleCpuShare (juce::Component& component, int milliseconds)
{
    juce::Component blank;
    blank.setSize (component.getWidth(), component.getHeight());
    const double base = windowCpuShare (blank, milliseconds);
    if (base < 0.0)
        return base;
    return juce::jmax (0.0, windowCpuShare (component, milliseconds) - base);
}
} // namespace orl::test
