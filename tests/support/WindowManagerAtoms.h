#pragma once

namespace corvane::test
{
/** JUCE 7 looks the window-manager atoms up without creating them; on a bare Xvfb with no window
    manager they are missing and addToDesktop fails with BadAtom. This interns (creates) them on an
    open display, given as an Xlib `Display*` (kept as void* so that Xlib stays out of JUCE code). */
void internWindowManagerAtoms (void* display);

/** Interns the atoms once per process through a display connection of its own, closed again:
    the atoms live while the server runs (xvfb-run -noreset). False when no display opens. */
bool createWindowManagerAtoms();
} // namespace corvane::test
