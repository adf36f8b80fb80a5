#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
namespace detail
{
/** The look of the preset UI's text fields: a darkened fill and a 1 px frame that turns to the
    accent colour while the field has the keyboard focus. One shared instance, see styleTextField. */
class FieldLook : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
} // namespace detail

/** Gives a text field of the preset UI its look, serif font, colours and indents. The shared
    look lives until program exit; a field that uses it must give it up (setLookAndFeel (nullptr))
    before it is destroyed. */
void styleTextField (juce::TextEditor& editor, float fontHeight);
} // namespace orl::corv
