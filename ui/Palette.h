#pragma once

#include <juce_graphics/juce_graphics.h>

/** The kit's twelve colours. Every drawing of the editors takes its colours from these (or from
    these with a changed alpha or brightness), plus juce's black, white and transparent black. */
namespace orl::corv::palette
{
inline const juce::Colour background { 0xff171416 };
inline const juce::Colour panel { 0xff211d20 };
inline const juce::Colour knobFace { 0xff252124 };
inline const juce::Colour divider { 0xff3a3134 };
inline const juce::Colour track { 0xff484043 };
inline const juce::Colour outline { 0xff594a4c };
inline const juce::Colour textDim { 0xff807779 };
inline const juce::Colour textSoft { 0xffa69a99 };
inline const juce::Colour text { 0xfff0e3d8 };
inline const juce::Colour accent { 0xffc98280 };
inline const juce::Colour accentBright { 0xffdfa09a };
inline const juce::Colour accentDeep { 0xff9a5a5a };
} // namespace orl::corv::palette
