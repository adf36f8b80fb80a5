/*
 * Wires the bar and browser to one shared view, so opening the browser resumes the bar's current
 * search.
 */
#include "ui/presets/CorvanePresetUi.h"

namespace orl::corv
{
CorvanePresetUi::CorvanePresetUi (orl::presets::PresetManager& m)
    : manager (m), bar (m, view), browser (m, view)
{
    bar.onOpenBrowser = [this]
    { toggleBrowser(); };
    browser.onClose = [this]
    { bar.refreshStatus(); };
}

void CorvanePresetUi::toggleBrowser()
{
    if (browser.isVisible())
    {
        browser.close();
        return;
    }

    manager.rescan();
    // Passing false sets the text without notifying listeners.
    browser.getSearchBox().setText (view.search, false);
    browser.setDialogMode (CorvanePresetBrowser::noDialog);
    browser.refresh (true);
    browser.setVisible (true);
    browser.toFront (true);
    // JUCE gives focus only to showing components, so this follows setVisible.
    browser.getSearchBox().grabKeyboardFocus();
    browser.startFollowing();
}
} // namespace orl::corv
