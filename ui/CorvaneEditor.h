#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/CorvaneBackground.h"
#include "ui/CorvaneFooter.h"
#include "ui/CorvaneHeader.h"
#include "ui/CorvaneLookAndFeel.h"
#include "ui/KeyboardFocusKeeper.h"
#include "ui/ShellStyle.h"

#include <memory>

namespace orl
{
class ProcessorBase;
}

namespace orl::corv
{
/** The base of every plug-in editor: installs the look and feel, lays out the backdrop, header and
    footer and the header's controls (the mode selector where the style has one, the bypass
    button, the preset bar and its hidden browser), and leaves the body to the plug-in's
    `layoutBody`. The plug-in editor adds its body's components and then calls completeShell as
    the last step of its constructor. */
class CorvaneEditor : public juce::AudioProcessorEditor
{
public:
    /** The whole shell of a plug-in, showing the build's version, with its controls bound to the
        processor's "bypass" parameter, the style's mode parameter and its preset manager. */
    CorvaneEditor (ProcessorBase& processor, const juce::String& title, const juce::String& subtitle,
                   const ShellStyle& style);

    /** The painted frame alone (backdrop, header and footer), for an editor that brings its own
        controls and sets its own size. */
    CorvaneEditor (juce::AudioProcessor& processor, const juce::String& title, const juce::String& subtitle,
                   const juce::String& versionText, const ShellStyle& style = {});

    ~CorvaneEditor() override;

    void resized() override;

    /** Applies the host's display scale and makes the host's window wrap the scaled editor. */
    void setScaleFactor (float newScale) override;

    CorvaneLookAndFeel& getCorvaneLookAndFeel() noexcept { return lookAndFeel; }
    const CorvaneBackground& getBackground() const noexcept { return background; }
    const CorvaneHeader& getHeader() const noexcept { return header; }
    const CorvaneFooter& getFooter() const noexcept { return footer; }

protected:
    /** Places the plug-in's body: its widgets and visualiser; runs at the end of every resized(). */
    virtual void layoutBody() = 0;

    /** Adds the preset bar and, last and hidden, the browser above the body the plug-in has
        added, tells every child of the look and feel and sets the fixed size of 768 x 512, which
        lays the editor out for the first time. */
    void completeShell();

private:
    struct Controls;

    CorvaneLookAndFeel lookAndFeel;
    CorvaneBackground background;
    CorvaneHeader header;
    CorvaneFooter footer;
    std::unique_ptr<Controls> controls;
    KeyboardFocusKeeper focusKeeper { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
} // namespace orl::corv
