#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orl::corv
{
/** A glowing line: two wide faint strokes under the line itself, all with curved joints and
    rounded ends. intensity scales the glow's alpha; at 0 only the line is drawn. */
void strokeGlow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float intensity);

/** A horizon line at y across area in the accent colour, brightest at 12 % of the width from its
    left end and fading out towards both ends, over a soft 8 px band. */
void drawFloorGlow (juce::Graphics& g, juce::Rectangle<float> area, float y, float strength);
} // namespace orl::corv
