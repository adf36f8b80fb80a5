/*
 * Creates a fixed list of X atoms on the server, either over a connection the caller holds or over
 * a short-lived one opened from DISPLAY. The second way runs at most once per process and
 * remembers its outcome.
 */
#include "WindowManagerAtoms.h"

// Xlib alone in this file: its macros (KeyPress, None, Bool...) clash with JUCE's names.
#include <X11/Xlib.h>

#include <cstdlib>

namespace corvane::test
{
namespace
{
// Looked up with "only if exists" by JUCE's windowing code.
constexpr const char* windowManagerAtoms[] = {
    "WM_PROTOCOLS",
    "WM_TAKE_FOCUS",
    "WM_DELETE_WINDOW",
    "WM_CHANGE_STATE",
    "WM_STATE",
    "_NET_WM_PING",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_FRAME_EXTENTS",
    "_NET_WORKAREA",
    "_MOTIF_WM_HINTS",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_MOVE",
    "_NET_WM_ACTION_RESIZE",
    "_NET_WM_ACTION_MINIMIZE",
    "_NET_WM_ACTION_CLOSE",
    "_NET_WM_ACTION_FULLSCREEN",
    "_WIN_HINTS",
    "KWM_WIN_DECORATION",
};
} // namespace

void internWindowManagerAtoms (void* display)
{
    auto* x = static_cast<::Display*> (display);
    // The False argument is Xlib's "only if exists": with it a missing atom is created, and one
    // that exists just returns its number.
    for (const auto* name : windowManagerAtoms)
        XInternAtom (x, name, False);
    XSync (x, False);
}

bool createWindowManagerAtoms()
{
    // A function-local static, so the lambda runs on the first call only. A failure is kept too:
    // setting DISPLAY later in the process brings no second attempt.
    static const bool created = []
    {
        const char* name = std::getenv ("DISPLAY");
        if (name == nullptr || *name == 0)
            return false;
        auto* display = XOpenDisplay (name);
        if (display == nullptr)
            return false;
        internWindowManagerAtoms (display);
        XCloseDisplay (display);
        return true;
    }();
    return created;
}
} // namespace corvane::test
