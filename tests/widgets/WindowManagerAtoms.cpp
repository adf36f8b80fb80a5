#include "WindowManagerAtoms.h"

// Xlib alone in this file: its macros (KeyPress, None, Bool...) clash with JUCE's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace corvane::test
{
void createWindowManagerAtoms()
{
    static const bool done = []
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                                "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
                                "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                                "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",
                                "_NET_WORKAREA", "_WIN_HINTS", "KWM_WIN_DECORATION" })
                XInternAtom (display, name, False);
            XSync (display, False);
            XCloseDisplay (display);
        }
        return true;
    }();
    (void) done;
}
} // namespace corvane::test

namespace
{
// JUCE reads the atoms when its message manager starts, before any test runs.
const bool atomsCreatedBeforeMain = (corvane::test::createWindowManagerAtoms(), true);
} // namespace
