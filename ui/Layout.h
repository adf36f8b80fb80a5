#pragma once

#include <juce_graphics/juce_graphics.h>

/** The geometry all five editors share, in editor pixels. */
namespace orl::corv::layout
{
inline constexpr int editorWidth = 768;
inline constexpr int editorHeight = 512;
inline constexpr int headerHeight = 76;
inline constexpr int footerHeight = 22;

inline const juce::Rectangle<int> modeSelector { 242, 39, 205, 24 };
inline const juce::Rectangle<int> presetBar { 481, 38, 161, 42 };
inline const juce::Rectangle<int> bypass { 677, 39, 62, 24 };
inline const juce::Rectangle<int> visualiser { 0, 76, 768, 116 };
inline const juce::Rectangle<int> browser { 14, 82, 740, 394 };

/** The knob grid: four columns of knobs 140 x 123; each editor picks its rows. */
inline constexpr int knobColumns = 4;
inline constexpr int knobWidth = 140;
inline constexpr int knobHeight = 123;

/** Left edge of the knob in `column` (0 to 3): 83, 238, 394, 550. */
inline int knobX (int column)
{
    return juce::roundToInt (153.0 + 155.5 * column) - 70;
}

/** The knob's bounds in `column` with its top at `y`. */
inline juce::Rectangle<int> knob (int column, int y)
{
    return { knobX (column), y, knobWidth, knobHeight };
}

/** Places the knobs in a row with their tops at `y`, from the first column on. */
template <typename... Knobs>
void placeKnobRow (int y, Knobs&... knobs)
{
    static_assert (sizeof...(knobs) <= knobColumns);
    int column = 0;
    (knobs.setBounds (knob (column++, y)), ...);
}
} // namespace orl::corv::layout
