/*
 * Keeps one connection to the X server in a file-level pointer that screen capture and synthetic
 * mouse input share. prepareDisplay has to succeed first; until then a capture gives an empty
 * image and a drag does nothing.
 */
#include "X11Desktop.h"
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
    // The handler is process-wide, so it covers errors on other connections too.
    XSetErrorHandler (logError);
    corvane::test::internWindowManagerAtoms (display);
    return true;
}

bool hasDisplay() { return display != nullptr; }

juce::Image captureWindow (juce::ComponentPeer& peer, juce::Rectangle<int> area)
{
    if (display == nullptr)
        return {};
    const auto window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer.getNativeHandle());
    XSync (display, False);
    // An area reaching outside the window, or an unmapped window, makes the server answer
    // BadMatch; logError prints it and the null result becomes an empty image.
    auto* ximage = XGetImage (display, window, area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (ximage == nullptr)
        return {};
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // Assumes red in bits 16 to 23: 0x336699 gives 0x33, 0x66, 0x99.
            const auto p = XGetPixel (ximage, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                  (juce::uint8) (p & 0xff)));
        }
    XDestroyImage (ximage);
    return image;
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
        // Worked out from the start each time, so rounding never accumulates: a delta of 10 in 4
        // steps visits 2, 5, 7 and exactly 10.
        const auto p = start + juce::Point<int> (delta.x * i / steps, delta.y * i / steps);
        XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
        send();
    }
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    send();
}
} // namespace corvane::host::x11
