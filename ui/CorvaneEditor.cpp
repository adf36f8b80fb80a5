#include "ui/CorvaneEditor.h"

#include "core/ProcessorBase.h"
#include "dsp/ParameterRow.h"
#include "presets/PresetFormat.h"
#include "ui/CorvaneBypassButton.h"
#include "ui/CorvaneModeSelector.h"
#include "ui/Layout.h"
#include "ui/presets/CorvanePresetUi.h"

#include <cmath>

namespace orl::corv
{
/** The header's controls that every plug-in shows. */
struct CorvaneEditor::Controls
{
    Controls (ProcessorBase& p, const ShellStyle& style)
        : bypassButton (p.apvts, bypassParameter.id, "Bypass"),
          presetUi (*p.getPresetManager())
    {
        if (style.modeParameterId != nullptr)
            modeSelector = std::make_unique<CorvaneModeSelector> (p.apvts, style.modeParameterId);
    }

    std::unique_ptr<CorvaneModeSelector> modeSelector;
    CorvaneBypassButton bypassButton;
    CorvanePresetUi presetUi;
};

CorvaneEditor::CorvaneEditor (ProcessorBase& p, const juce::String& title, const juce::String& subtitle,
                              const ShellStyle& style)
    : CorvaneEditor (p, title, subtitle, presets::pluginVersion, style)
{
    controls = std::make_unique<Controls> (p, style);
    if (controls->modeSelector != nullptr)
        addAndMakeVisible (*controls->modeSelector);
    addAndMakeVisible (controls->bypassButton);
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

void CorvaneEditor::completeShell()
{
    if (controls != nullptr)
    {
        addAndMakeVisible (controls->presetUi.bar);
        // Last and hidden, so the open browser lies above everything else.
        addChildComponent (controls->presetUi.browser);
    }
    sendLookAndFeelChange();
    setSize (layout::editorWidth, layout::editorHeight);
}

void CorvaneEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    background.setBounds (0, 0, w, h);
    header.setBounds (0, 0, w, layout::headerHeight);
    footer.setBounds (28, h - 29, w - 56, layout::footerHeight);
    if (controls != nullptr)
    {
        if (controls->modeSelector != nullptr)
            controls->modeSelector->setBounds (layout::modeSelector);
        controls->presetUi.bar.setBounds (layout::presetBar);
        controls->presetUi.browser.setBounds (layout::browser);
        controls->bypassButton.setBounds (layout::bypass);
    }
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
