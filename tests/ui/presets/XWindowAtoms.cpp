// Kept apart: Xlib's macros clash with JUCE's names.
#include <X11/Xlib.h>

#include <initializer_list>

namespace corvane::test
{
/** JUCE looks these up without creating them and fails on a bare X server with no window
    manager; creating them first lets a real window open under Xvfb. */
void createWindowManagerAtoms()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (auto* display = XOpenDisplay (nullptr))
    {
        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
                                  "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
            XInternAtom (display, name, False);
        XSync (display, False);
        // Atoms live while the server runs (xvfb-run -noreset), so the display can close.
        XCloseDisplay (display);
    }
}
} // namespace corvane::test
