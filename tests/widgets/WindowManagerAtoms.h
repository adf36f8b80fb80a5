#pragma once

namespace corvane::test
{
/** JUCE 7 looks the window-manager atoms up without creating them; on a bare Xvfb with no window
    manager they are missing and addToDesktop fails with BadAtom. This interns (creates) them once; it runs before main. */
void createWindowManagerAtoms();
} // namespace corvane::test
