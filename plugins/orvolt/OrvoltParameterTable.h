/*
 * Declares each control as a compile-time row and gathers pointers to the rows in one array, from
 * which createParameterLayout builds the layout. The editor and the presets name the rows directly
 * and so share their id strings. A new row reaches the layout only once it is in the array too.
 */
#pragma once

#include "dsp/ParameterRow.h"

/** Orvolt's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. */
namespace orvolt::params
{
using orl::ParameterKind;

// Indexed by the mode value, so the order must match the Voicing enum and the mode row's range
// must end at the last index: 2 for three names, with default 1 giving Hall.
inline constexpr const char* modeNames[] = { "Room", "Hall", "Void" };

inline constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 1.0f, 0.0f, modeNames };
inline constexpr orl::ParameterRow size { "size", "Size", ParameterKind::percent, 0.0f, 100.0f, 55.0f };
inline constexpr orl::ParameterRow decay { "decay", "Decay", ParameterKind::seconds, 0.3f, 20.0f, 5.0f, 3.0f };
inline constexpr orl::ParameterRow darkness { "darkness", "Darkness", ParameterKind::percent, 0.0f, 100.0f, 65.0f };
inline constexpr orl::ParameterRow predelay { "predelay", "Pre-delay", ParameterKind::milliseconds, 0.0f, 200.0f,
                                              25.0f, 50.0f };
inline constexpr orl::ParameterRow diffusion { "diffusion", "Diffusion", ParameterKind::percent, 0.0f, 100.0f, 75.0f };
inline constexpr orl::ParameterRow width { "width", "Width", ParameterKind::percent, 0.0f, 200.0f, 125.0f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 30.0f };
inline constexpr orl::ParameterRow output { "output", "Output", ParameterKind::decibels, -18.0f, 12.0f, 0.0f };
inline constexpr orl::ParameterRow bypass = orl::bypassParameter;

inline constexpr const orl::ParameterRow* table[] = { &mode, &size, &decay, &darkness, &predelay,
                                                      &diffusion, &width, &mix, &output, &bypass };
} // namespace orvolt::params
