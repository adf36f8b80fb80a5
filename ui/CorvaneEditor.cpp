#include "ui/CorvaneEditor.h"

#include "ui/Layout.h"

#include <cmath>

namespace orl::corv
{
CorvaneEditor::CorvaneEditor (juce::AudioProcessor& p, const juce::String& title, const juce::String& subtitle,
                              const juce::String& versionText)
    : CorvaneEditor (p, title, subtitle, versionText, ShellStyle::forTitle (title))
{
}

CorvaneEditor::CorvaneEditor (juce::AudioProcessor& p, const juce::String& title, const juce::String& subtitle,
                              const juce::String& versionText, const ShellStyle& style)
    : juce::AudioProcessorEditor (p),
      background (style.backgroundVariant),
      header (title, subtitle),
      footer (versionText)
{
    setLookAndFeel (&lookAndFeel);
    header.setRules (style.headerRules);
    header.setTitleWidth (style.titleWidth);
    addAndMakeVisible (background);
    addAndMakeVisible (header);
    addAndMakeVisible (footer);
}

CorvaneEditor::~CorvaneEditor()
{
    // Detach before the members go, so no child is left pointing at the destroyed look and feel.
    setLookAndFeel (nullptr);
}

void CorvaneEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    background.setBounds (0, 0, w, h);
    header.setBounds (0, 0, w, layout::headerHeight);
    footer.setBounds (28, h - 29, w - 56, layout::footerHeight);
    layoutBody();
}

void CorvaneEditor::setScaleFactor (float newScale)
{
    // The wrapper passes the host's factor on unchecked; a zero or non-finite scale would make the
    // editor's transform singular and shrink the host's window to nothing.
    if (! std::isfinite (newScale) || newScale <= 0.0f)
        return;

    juce::AudioProcessorEditor::setScaleFactor (newScale);

    if (auto* parent = getParentComponent())
    {
        const auto bounds = getBoundsInParent();
        if (parent->getWidth() != bounds.getRight() || parent->getHeight() != bounds.getBottom())
            parent->setBounds (parent->getX(), parent->getY(), bounds.getRight(), bounds.getBottom());
    }
}
} // namespace orl::corv
