/*
 * Shows a component as a desktop window, feeds mouse and key events into its peer and reads the
 * resulting pixels back from the screen. The mouse gestures are sequences of single events with
 * strictly rising time stamps, and a press, drag or release differs only in the button flags
 * before and after it. Captures go through captureScreen, which flushes pending paints first. The
 * window's modifiers live in a JUCE static, so they outlast the object unless cleared.
 */
#include "ScreenWindow.h"

#include "ScreenCapture.h"
#include "WindowManagerAtoms.h"

namespace
{
// JUCE reads the atoms when its message manager starts, before any test runs; this object is
// linked into the executable itself, so the initialiser is kept.
const bool atomsCreatedBeforeMain = (corvane::test::createWindowManagerAtoms(), true);
} // namespace

namespace corvane::test
{
ScreenWindow::ScreenWindow (juce::Component& c)
    : content (c), time (juce::Time::currentTimeMillis())
{
    // Has to come before addToDesktop. When the initialiser above has already run, this only
    // returns its stored result.
    createWindowManagerAtoms();
    content.setTopLeftPosition (40, 40);
    content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content.setVisible (true);
    content.toFront (true);
    // Gives the message loop time to handle the showing of the window and its first paint before a
    // test acts on it.
    pump (100);
}

ScreenWindow::~ScreenWindow()
{
    // The modifiers are shared by the whole process, so keys left held here would leak into the
    // next test's window.
    hold ({});
    content.removeFromDesktop();
}

juce::ComponentPeer& ScreenWindow::peer() const
{
    auto* p = content.getPeer();
    jassert (p != nullptr);
    return *p;
}

juce::Point<float> ScreenWindow::inPeer (juce::Point<float> position) const
{
    return position; // the content is the window's top-level component
}

// Stamps rise even when events share a millisecond: with time at 5000 and the clock also at 5000,
// the result is 5001. It changes nothing itself, so the caller must store the result in time.
juce::int64 ScreenWindow::nextTime() const
{
    // Real time, so pauses between gestures keep clicks apart as they would for a user.
    return juce::jmax (time + 1, juce::Time::currentTimeMillis());
}

void ScreenWindow::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    time = nextTime();
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer (position), mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             time);
}

void ScreenWindow::moveTo (juce::Point<float> position)
{
    send (position, juce::ModifierKeys());
}

void ScreenWindow::press (juce::Point<float> position)
{
    // The pointer arrives without a button first, so the left flag in the next event is a change
    // from up to down, which JUCE takes as a press.
    moveTo (position);
    send (position, juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier));
}

void ScreenWindow::dragTo (juce::Point<float> position)
{
    // The same event that ends press(): it counts as a drag only because the button is already
    // down, so call press() first.
    send (position, juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier));
}

void ScreenWindow::release (juce::Point<float> position)
{
    send (position, juce::ModifierKeys());
}

void ScreenWindow::click (juce::Point<float> position)
{
    press (position);
    release (position);
}

void ScreenWindow::doubleClick (juce::Point<float> position)
{
    click (position);
    send (position, juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier));
    release (position);
}

void ScreenWindow::wheel (juce::Point<float> position, float deltaY)
{
    moveTo (position);
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    time = nextTime();
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, inPeer (position), time, details);
}

void ScreenWindow::type (const juce::String& text)
{
    for (auto character : text)
        peer().handleKeyPress (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
}

void ScreenWindow::pressKey (int keyCode)
{
    peer().handleKeyPress (juce::KeyPress (keyCode));
}

void ScreenWindow::hold (juce::ModifierKeys keys)
{
    // Replaces the whole set instead of adding to it, so an empty argument releases everything.
    juce::ModifierKeys::currentModifiers = keys;
}

void ScreenWindow::click (juce::Component& target, juce::Point<int> local)
{
    // The click enters at the window, not at the target: a component lying over that point would
    // receive it instead.
    click (content.getLocalPoint (&target, local).toFloat());
}

juce::Image ScreenWindow::capture (juce::Rectangle<int> area) const
{
    return captureScreen (content, area);
}

juce::Image ScreenWindow::capture (juce::Component& descendant) const
{
    return capture (content.getLocalArea (&descendant, descendant.getLocalBounds()));
}

bool ScreenWindow::showsLatest (juce::Component& descendant)
{
    // The order matters. This capture flushes only paints already requested, so a change that
    // nobody asked to repaint still shows its old pixels here, while the capture after repaint()
    // has the new ones.
    const auto shown = capture (descendant);
    content.repaint();
    const auto fresh = capture (descendant);
    // A failed capture counts as not up to date, so a missing display can't pass as a match.
    if (! shown.isValid() || shown.getBounds() != fresh.getBounds())
        return false;

    // A paint clipped to the component alone rasterises its anti-aliased corners a few steps
    // differently; a picture that missed a change differs by far more.
    constexpr int edgeTolerance = 24;
    for (int y = 0; y < shown.getHeight(); ++y)
        for (int x = 0; x < shown.getWidth(); ++x)
        {
            const auto a = shown.getPixelAt (x, y);
            const auto b = fresh.getPixelAt (x, y);
            // Channels are compared one by one: 100 against 124 still passes, 100 against 125
            // fails, and a single such pixel decides the result.
            if (std::abs (a.getRed() - b.getRed()) > edgeTolerance || std::abs (a.getGreen() - b.getGreen()) > edgeTolerance
                || std::abs (a.getBlue() - b.getBlue()) > edgeTolerance)
                return false;
        }
    return true;
}

void ScreenWindow::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
bool ScreenWindow::pumpUntil (const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0, and one that comes true in the last slice still counts.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pump (5);
    }
    return true;
}
} // namespace corvane::test
