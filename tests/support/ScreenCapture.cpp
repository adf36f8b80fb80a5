#include "ScreenCapture.h"

// Xlib after JUCE: its macros (KeyPress, None, Bool...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane::test
{
namespace
{
::Display* captureDisplay()
{
    // A connection of its own, so the test reads the screen as any other client would.
    static ::Display* display = XOpenDisplay (nullptr);
    return display;
}
} // namespace

juce::Image captureScreen (juce::Component& window, juce::Rectangle<int> area)
{
    auto* display = captureDisplay();
    auto* peer = window.getPeer();
    if (display == nullptr || peer == nullptr)
        return {};

    // Let the window put its outstanding paints on the screen first.
    peer->performAnyPendingRepaintsNow();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    XSync (display, False);

    return readWindowPixels (display, reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()), area);
}

juce::Image readWindowPixels (void* displayToUse, juce::pointer_sized_uint window, juce::Rectangle<int> area)
{
    auto* display = static_cast<::Display*> (displayToUse);
    auto* ximage = XGetImage (display, (::Window) window, area.getX(), area.getY(), (unsigned) area.getWidth(),
                              (unsigned) area.getHeight(), AllPlanes, ZPixmap);
    if (ximage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (ximage, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
        }
    XDestroyImage (ximage);
    return image;
}
} // namespace corvane::test
