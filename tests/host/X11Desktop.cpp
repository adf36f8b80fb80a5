/*
 * Keeps one Xlib connection, separate from JUCE's, which prepareDisplay opens and the captures and
 * pointer events share. Until it is open, a capture returns a null image and a drag does nothing.
 * A drag goes out as single events, each handled by the server and pumped before the next.
 */
#include "X11Desktop.h"
#include "support/ScreenCapture.h"
#include "support/WindowManagerAtoms.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>

namespace corvane::host::x11
{
namespace
{
::Display* display = nullptr;

int logError (::Display*, XErrorEvent* event)
{
    std::fprintf (stderr, "X error %d (request %d) ignored\n", (int) event->error_code, (int) event->request_code);
    return 0;
}
} // namespace

bool prepareDisplay()
{
    // Has to come before every other Xlib call in the process.
    XInitThreads();
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == 0)
        return false;
    display = XOpenDisplay (name);
    if (display == nullptr)
        return false;
    XSetErrorHandler (logError);
    corvane::test::internWindowManagerAtoms (display);
    return true;
}

bool hasDisplay() { return display != nullptr; }

juce::Image captureWindow (juce::ComponentPeer& peer, juce::Rectangle<int> area)
{
    if (display == nullptr)
        return {};
    XSync (display, False);
    return corvane::test::readWindowPixels (display, reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle()), area);
}

void dragOnScreen (juce::Point<int> start, juce::Point<int> delta, int steps, const std::function<void()>& pump)
{
    if (display == nullptr)
        return;
    auto send = [&]
    {
        XFlush (display);
        XSync (display, False);
        pump();
    };
    XTestFakeMotionEvent (display, -1, start.x, start.y, CurrentTime);
    send();
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    send();
    for (int i = 1; i <= steps; ++i)
    {
        // Multiplying before dividing keeps rounding from adding up: a delta of 10 in 4 steps
        // gives 2, 5, 7, 10, so the last step lands exactly on the target.
        const auto p = start + juce::Point<int> (delta.x * i / steps, delta.y * i / steps);
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        send();
    }
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    send();
}
} // namespace corvane::host::x11
