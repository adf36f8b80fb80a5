#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvane::test
{
/** Puts a component on the (Xvfb) desktop as a real window and drives it the way the X event
    loop does: mouse and key events enter through the window's peer, so hit testing, mouse
    capture, click counting and keyboard focus are JUCE's own. */
class ScreenWindow
{
public:
    explicit ScreenWindow (juce::Component& content);
    ~ScreenWindow();

    juce::ComponentPeer& peer() const;

    /** Positions are in the content component's coordinates. */
    void moveTo (juce::Point<float> position);
    void press (juce::Point<float> position);
    void dragTo (juce::Point<float> position);
    void release (juce::Point<float> position);
    void click (juce::Point<float> position);
    void doubleClick (juce::Point<float> position);
    void wheel (juce::Point<float> position, float deltaY);
    void type (const juce::String& text);
    void pressKey (int keyCode);

    /** Keyboard modifiers held down for the following mouse events, as the X event loop
        records them; released again by the window's destructor. */
    void hold (juce::ModifierKeys keys);

    /** A click at a position inside one of the content's descendants, in its coordinates. */
    void click (juce::Component& target, juce::Point<int> local);

    /** What the screen shows of an area of the content (its coordinates). */
    juce::Image capture (juce::Rectangle<int> area) const;
    juce::Image capture (juce::Component& descendant) const;

    /** Whether the screen shows a descendant as a fresh paint of the whole window would: false
        when something it draws changed without a repaint reaching the screen. */
    bool showsLatest (juce::Component& descendant);

    /** Runs the message loop, so asynchronous repaints and timers happen. */
    static void pump (int milliseconds);

    /** Runs the message loop until `done` holds or the time is up; returns whether it held. */
    static bool pumpUntil (const std::function<bool()>& done, int timeoutMilliseconds = 2000);

private:
    void send (juce::Point<float> position, juce::ModifierKeys mods);
    juce::Point<float> inPeer (juce::Point<float> position) const;
    juce::int64 nextTime() const;

    juce::Component& content;
    juce::int64 time;
};
} // namespace corvane::test
