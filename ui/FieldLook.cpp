#include "ui/FieldLook.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
namespace
{
juce::Colour fieldFill()
{
    return palette::background.darker (0.2f);
}
} // namespace

namespace detail
{
void FieldLook::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (fieldFill());
    g.fillRect (0, 0, width, height);
}

void FieldLook::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.hasKeyboardFocus (true) ? palette::accent : palette::outline);
    g.drawRect (0, 0, width, height, 1);
}
} // namespace detail

void styleTextField (juce::TextEditor& editor, float fontHeight)
{
    static detail::FieldLook look;

    if (&editor.getLookAndFeel() != &look)
        editor.setLookAndFeel (&look);

    editor.setFont (serifFont (fontHeight));
    editor.setColour (juce::TextEditor::backgroundColourId, fieldFill());
    editor.setColour (juce::TextEditor::outlineColourId, palette::outline);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    editor.setColour (juce::TextEditor::textColourId, palette::text);
    // Selected text and the caret in the kit's colours too, not the base look's blue.
    editor.setColour (juce::TextEditor::highlightColourId, palette::accent.withAlpha ((juce::uint8) 0x59));
    editor.setColour (juce::TextEditor::highlightedTextColourId, palette::text);
    editor.setColour (juce::CaretComponent::caretColourId, palette::accentBright);
    editor.setIndents (8, 4); // lays the text out again only when the indents change
}
} // namespace orl::corv
