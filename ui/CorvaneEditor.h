#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/CorvaneBackground.h"
#include "ui/CorvaneFooter.h"
#include "ui/CorvaneHeader.h"
#include "ui/CorvaneLookAndFeel.h"
#include "ui/ShellStyle.h"

namespace orl::corv
{
/** The base of every plug-in editor: installs the look and feel, lays out the backdrop, header and
    footer, and leaves the body to the plug-in's `layoutBody`. The plug-in editor sets the size
    (768 x 512, layout::editorWidth x layout::editorHeight) as the last step of its constructor. */
class CorvaneEditor : public juce::AudioProcessorEditor
{
public:
    /** The shell of the product named by `title` (its backdrop variant and header, ShellStyle::forTitle). */
    CorvaneEditor (juce::AudioProcessor& processor, const juce::String& title, const juce::String& subtitle,
                   const juce::String& versionText);

    CorvaneEditor (juce::AudioProcessor& processor, const juce::String& title, const juce::String& subtitle,
                   const juce::String& versionText, const ShellStyle& style);

    ~CorvaneEditor() override;

    void resized() override;

    /** Applies the host's display scale and makes the host's window wrap the scaled editor. */
    void setScaleFactor (float newScale) override;

    CorvaneLookAndFeel& getCorvaneLookAndFeel() noexcept { return lookAndFeel; }
    const CorvaneBackground& getBackground() const noexcept { return background; }
    const CorvaneHeader& getHeader() const noexcept { return header; }
    const CorvaneFooter& getFooter() const noexcept { return footer; }

protected:
    /** Places the plug-in's widgets, visualiser and preset UI; runs at the end of every resized(). */
    virtual void layoutBody() = 0;

private:
    CorvaneLookAndFeel lookAndFeel;
    CorvaneBackground background;
    CorvaneHeader header;
    CorvaneFooter footer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvaneEditor)
};
} // namespace orl::corv
