/*
 * Declares a look and feel without fields of its own: juce calls these overrides while it lays out
 * and paints widgets, and what persists between calls is the colour table the constructor fills in
 * the base class.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orl::corv
{
/** The kit's look: palette colours for juce's widgets, serif fonts, and its own drawing of
    knobs, combo boxes, popup menus, text fields and the knobs' value boxes. */
class CorvaneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // juce asserts if a look is destroyed while components still refer to it, so it must outlive
    // them or be taken off them with setLookAndFeel (nullptr) first.
    CorvaneLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    // juce calls this again when the box is resized, so a font or text colour set on the label
    // elsewhere does not last.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    // idealWidth and idealHeight are pure outputs; their incoming values are not read.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    juce::Font getLabelFont (juce::Label&) override;
};
} // namespace orl::corv
