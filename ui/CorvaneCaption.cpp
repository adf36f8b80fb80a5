/*
 * Draws one string centred in a serif font with extra letter spacing. Text, size, spacing and
 * colour are read afresh at each paint, so a changed field shows only after a repaint.
 */
#include "ui/CorvaneCaption.h"

#include "ui/Palette.h"
#include "ui/Typography.h"

namespace orl::corv
{
CorvaneCaption::CorvaneCaption (juce::String captionText, float heightOfFont, float extraKerning)
    : text (std::move (captionText)),
      fontHeight (heightOfFont),
      kerning (extraKerning),
      colour (palette::text.withAlpha ((juce::uint8) 0xDB))
{
    setInterceptsMouseClicks (false, false);
}

void CorvaneCaption::paint (juce::Graphics& g)
{
    g.setColour (colour);
    drawTrackedText (g, text, getLocalBounds().toFloat(), withKerning (serifFont (fontHeight), kerning),
                     juce::Justification::centred);
}
} // namespace orl::corv
