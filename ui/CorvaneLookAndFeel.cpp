#include "ui/CorvaneLookAndFeel.h"

#include "ui/CorvaneParameterDisplay.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneLookAndFeel::CorvaneLookAndFeel()
{
    using juce::uint8;
    setColour (juce::ResizableWindow::backgroundColourId, palette::background);
    setColour (juce::Slider::textBoxTextColourId, palette::text);
    setColour (juce::Slider::textBoxBackgroundColourId, palette::background.withAlpha ((uint8) 0x8C));
    setColour (juce::Slider::textBoxOutlineColourId, palette::outline);
    setColour (juce::Slider::textBoxHighlightColourId, palette::accent.withAlpha ((uint8) 0x59));
    setColour (juce::Slider::rotarySliderFillColourId, palette::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, palette::track);
    setColour (juce::Slider::thumbColourId, palette::text);
    setColour (juce::TextEditor::backgroundColourId, palette::background);
    setColour (juce::TextEditor::textColourId, palette::text);
    setColour (juce::TextEditor::highlightColourId, palette::accent.withAlpha ((uint8) 0x59));
    setColour (juce::TextEditor::highlightedTextColourId, palette::text);
    setColour (juce::TextEditor::outlineColourId, palette::outline);
    setColour (juce::TextEditor::focusedOutlineColourId, palette::accent);
    setColour (juce::CaretComponent::caretColourId, palette::accentBright);
    setColour (juce::ComboBox::backgroundColourId, palette::panel.withAlpha ((uint8) 0xEB));
    setColour (juce::ComboBox::outlineColourId, palette::outline);
    setColour (juce::ComboBox::textColourId, palette::text);
    setColour (juce::ComboBox::arrowColourId, palette::textSoft);
    setColour (juce::ComboBox::focusedOutlineColourId, palette::accent);
    setColour (juce::PopupMenu::backgroundColourId, palette::panel);
    setColour (juce::PopupMenu::textColourId, palette::text);
    setColour (juce::PopupMenu::headerTextColourId, palette::textDim);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, palette::accent.withAlpha ((uint8) 0x38));
    setColour (juce::PopupMenu::highlightedTextColourId, palette::text);
    setColour (juce::Label::textColourId, palette::textSoft);
    setColour (juce::TooltipWindow::backgroundColourId, palette::panel);
    setColour (juce::TooltipWindow::textColourId, palette::text);
    setColour (juce::TooltipWindow::outlineColourId, palette::outline);
}

void CorvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float startAngle, float endAngle, juce::Slider& slider)
{
    const float m = (float) juce::jmin (width, height);
    const float R = m * 0.5f - 2.5f;
    const float t = juce::jmax (m * 0.034f, 2.0f);
    const float r = R - t * 0.5f - m * 0.06f;

    // A knob squeezed to (almost) nothing has no radius left: drawing would leave a stray ring.
    if (R <= 0.0f)
        return;

    const juce::Point<float> c ((float) x + (float) width * 0.5f, (float) y + (float) height * 0.5f);
    const float a = startAngle + sliderPos * (endAngle - startAngle);
    const bool enabled = slider.isEnabled();

    const juce::PathStrokeType thin (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path trackArc;
    trackArc.addCentredArc (c.x, c.y, R, R, 0.0f, startAngle, endAngle, true);
    g.setColour (palette::track);
    g.strokePath (trackArc, thin);

    if (sliderPos > 0.0f)
    {
        const auto v = enabled ? palette::accent : palette::track.brighter (0.2f);
        juce::Path valueArc;
        valueArc.addCentredArc (c.x, c.y, R, R, 0.0f, startAngle, a, true);
        g.setColour (v.withAlpha ((juce::uint8) 0x2E));
        g.strokePath (valueArc, juce::PathStrokeType (t * 3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (v);
        g.strokePath (valueArc, thin);
    }

    if (r <= 0.0f)
        return;

    const juce::Rectangle<float> face (c.x - r, c.y - r, 2.0f * r, 2.0f * r);

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x8C), c.x, c.y + 0.15f * r,
                                             juce::Colours::transparentBlack, c.x, c.y + 1.35f * r, true));
    g.fillEllipse (face.expanded (0.3f * r).translated (0.0f, 0.08f * r));

    g.setGradientFill (juce::ColourGradient (palette::knobFace.brighter (0.06f), c.x, c.y - r,
                                             palette::background.darker (0.15f), c.x, c.y + r, false));
    g.fillEllipse (face);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0B));
    const float inner = juce::jmax (2.0f * r - 1.0f, 0.0f);
    g.drawEllipse (c.x - r + 0.5f, c.y - r + 0.5f, inner, inner, 1.0f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    const float outer = juce::jmax (2.0f * r + 1.0f, 0.0f);
    g.drawEllipse (c.x - r - 0.5f, c.y - r - 0.5f, outer, outer, 1.0f);

    const juce::Point<float> direction (std::sin (a), -std::cos (a));
    g.setColour (palette::text.withAlpha ((juce::uint8) (enabled ? 242 : 102)));
    g.drawLine (juce::Line<float> (c + direction * (0.42f * r), c + direction * (0.86f * r)),
                juce::jmax (m * 0.022f, 1.6f));
}

juce::Label* CorvaneLookAndFeel::createSliderTextBox (juce::Slider&)
{
    // The slider takes ownership of the returned label. Its type matters too: getLabelFont
    // recognises the value box by it.
    return new CorvaneParameterDisplay();
}

// Puts the text box under the dial whatever position the slider was given. A slider of 84 by 80
// with a 68 by 17 box gets a dial area of 84 by 63 and the box at x 8, y 63. A slider lower than
// the box has no dial area, and the box overhangs it at top and bottom: at 11 px high, y is (11 -
// 17) / 2 = -3.
juce::Slider::SliderLayout CorvaneLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();
    const int tbW = slider.getTextBoxWidth();
    const int tbH = slider.getTextBoxHeight();
    const int tw = juce::jmin (tbW, w);
    const int k = juce::jmin (h, tbH);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, w, h - k };
    layout.textBoxBounds = { (w - tw) / 2, h - k + (k - tbH) / 2, tw, tbH };
    return layout;
}

void CorvaneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                       juce::ComboBox& box)
{
    const juce::Rectangle<float> body (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0));
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (body, 4.0f);

    const bool active = box.hasKeyboardFocus (false) || box.isPopupActive();
    g.setColour (active ? palette::accent.withAlpha ((juce::uint8) 0xCC) : box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, 4.0f, 1.0f);

    const float w = (float) width;
    const float h = (float) height;
    // The arrow keeps a fixed distance from the right edge, 24.5 to 15.5 px, and ignores the
    // button area juce passes in. The label placed by positionComboBoxText has to stay out of that
    // strip.
    juce::Path arrow;
    arrow.startNewSubPath (w - 24.5f, h * 0.5f - 2.2f);
    arrow.lineTo (w - 20.0f, h * 0.5f + 2.5f);
    arrow.lineTo (w - 15.5f, h * 0.5f - 2.2f);
    g.setColour (palette::textSoft);
    g.strokePath (arrow, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font CorvaneLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return serifFont (14.0f);
}

void CorvaneLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends 28 px before the right edge, 3.5 px short of the arrow. In a box 96 px wide
    // it covers x 12 to 68, and the arrow starts at 71.5.
    label.setBounds (12, 1, box.getWidth() - 40, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, palette::text);
}

void CorvaneLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (palette::panel);
    g.setColour (palette::outline);
    g.drawRect (0, 0, width, height, 1);
}

void CorvaneLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                            bool isActive, bool isHighlighted, bool isTicked, bool,
                                            const juce::String& text, const juce::String&, const juce::Drawable*,
                                            const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (palette::divider);
        g.fillRect (area.getX() + 10, area.getY() + (area.getHeight() - 1) / 2, juce::jmax (area.getWidth() - 20, 0), 1);
        return;
    }

    if (isHighlighted && isActive)
    {
        g.setColour (palette::accent.withAlpha ((juce::uint8) 0x2E));
        g.fillRect (area.reduced (2, 0));
    }

    juce::Colour textColour;
    // The tick is a 5 px dot centred 9 px from the left. Text starts at 20 px with or without it,
    // so item names line up.
    if (isTicked)
    {
        g.setColour (palette::accent);
        g.fillEllipse ((float) (area.getX() + 9) - 2.5f, (float) (area.getY() + area.getHeight() / 2) - 2.5f, 5.0f, 5.0f);
        textColour = palette::accentBright;
    }
    else
    {
        textColour = palette::text.withAlpha ((juce::uint8) (isActive ? 0xFF : 0x66));
    }

    g.setColour (textColour);
    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, { area.getX() + 20, area.getY(), juce::jmax (area.getWidth() - 28, 0), area.getHeight() },
                      juce::Justification::centredLeft, 1);
}

void CorvaneLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     const juce::String& sectionName)
{
    g.setColour (palette::textDim);
    auto box = area.toFloat().withTrimmedLeft (14.0f).withTrimmedTop (4.0f);
    drawTrackedText (g, sectionName.toUpperCase(), box, withKerning (serifFont (10.5f), 0.3f),
                     juce::Justification::centredLeft);
}

juce::Font CorvaneLookAndFeel::getPopupMenuFont()
{
    return serifFont (15.0f);
}

void CorvaneLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                    int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
    }
    else
    {
        auto font = getPopupMenuFont();
        int h;
        if (standardMenuItemHeight > 0)
        {
            const float limit = (float) standardMenuItemHeight / 1.3f;
            if (font.getHeight() > limit)
                font.setHeight (limit);
            h = standardMenuItemHeight;
        }
        else
        {
            h = juce::roundToInt (font.getHeight() * 1.3f);
        }
        idealHeight = h;
        // The width uses h before the height is raised to at least 24 px. With a standard height
        // of 22 and text 50 px wide, the width ends as 50 + 44 + 16 = 110, while the height
        // becomes 24.
        idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 2 * h;
        idealHeight = juce::jmax (idealHeight, 24);
    }
    idealWidth += 16;
}

void CorvaneLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (palette::background);
    g.fillRect (0, 0, width, height);
}

void CorvaneLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (palette::accent);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font CorvaneLookAndFeel::getLabelFont (juce::Label& label)
{
    // The value box's paint sets its own font, so this size is for the text editor juce opens over
    // the box for typing.
    if (dynamic_cast<CorvaneParameterDisplay*> (&label) != nullptr)
        return serifFont (12.5f);
    return label.getFont();
}
} // namespace orl::corv
