#pragma once

#include "dsp/ParameterRow.h"
#include "dsp/TempoRule.h"

/** Threnby's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. */
namespace threnby::params
{
using orl::ParameterKind;

// The position of a name is the stored value of the mode parameter, so the mode row's maximum must
// stay at the number of names minus one.
inline constexpr const char* modeNames[] = { "Breath", "Tide", "Heart", "Stutter" };

inline constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 3.0f, 0.0f, 0.0f, modeNames };
/** 1.5 Hz at mid-travel; "1.00 Hz" texts. */
inline constexpr orl::ParameterRow rate { "rate", "Rate", ParameterKind::custom, 0.05f, 20.0f, 1.0f, 1.5f };
inline constexpr orl::ParameterRow sync { "sync", "Sync", ParameterKind::toggle, 0.0f, 1.0f, 0.0f };
inline constexpr orl::ParameterRow division { "division", "Division", ParameterKind::choice, 0.0f, 11.0f, 2.0f,
                                              0.0f, orl::tempoDivisionNames };
inline constexpr orl::ParameterRow depth { "depth", "Depth", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow shape { "shape", "Shape", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
// At the maximum, a swing of 0.75 gives the first half of a cycle 0.5 + 0.4 * 0.75 = 0.8 of the
// input in swingWarp.
inline constexpr orl::ParameterRow swing { "swing", "Swing", ParameterKind::percent, 0.0f, 75.0f, 0.0f };
/** Whole degrees; "90°" texts. */
inline constexpr orl::ParameterRow phase { "phase", "Phase", ParameterKind::custom, 0.0f, 180.0f, 0.0f };
inline constexpr orl::ParameterRow width { "width", "Width", ParameterKind::percent, 0.0f, 200.0f, 100.0f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 100.0f };
inline constexpr orl::ParameterRow output { "output", "Output", ParameterKind::decibels, -18.0f, 12.0f, 0.0f };
inline constexpr orl::ParameterRow bypass = orl::bypassParameter;

inline constexpr const orl::ParameterRow* table[] = { &mode, &rate, &sync, &division, &depth, &shape,
                                                      &swing, &phase, &width, &mix, &output, &bypass };
} // namespace threnby::params
