/*
 * Declares each parameter as a compile-time row and gathers the rows' addresses in one table.
 * createParameterLayout builds the layout from the table, while TessardProcessor binds a reader to
 * each single row, so both sides share its ID and range. A new parameter therefore needs a row, a
 * table entry and a reader.
 */
#pragma once

#include "dsp/ParameterRow.h"

/** Tessard's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. */
namespace tessard::params
{
using orl::ParameterKind;

// A name's position is the value the choice stores, 0 for Warm up to 2 for Broken, so the row's
// upper bound must stay one below the number of names.
inline constexpr const char* modeNames[] = { "Warm", "Grit", "Broken" };
inline constexpr const char* oversamplingNames[] = { "1x", "2x", "4x" };

inline constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 0.0f, 0.0f, modeNames };
inline constexpr orl::ParameterRow drive { "drive", "Drive", ParameterKind::percent, 0.0f, 100.0f, 25.0f };
inline constexpr orl::ParameterRow texture { "texture", "Texture", ParameterKind::percent, 0.0f, 100.0f, 35.0f };
inline constexpr orl::ParameterRow tone { "tone", "Tone", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow body { "body", "Body", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow dynamics { "dynamics", "Dynamics", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow output { "output", "Output", ParameterKind::decibels, -24.0f, 12.0f, 0.0f };
// The default of 1 selects the second name, 2x.
inline constexpr orl::ParameterRow oversampling { "oversampling", "Oversampling", ParameterKind::choice, 0.0f, 2.0f,
                                                  1.0f, 0.0f, oversamplingNames };
inline constexpr orl::ParameterRow autogain { "autogain", "Auto Gain", ParameterKind::toggle, 0.0f, 1.0f, 1.0f };
inline constexpr orl::ParameterRow bypass = orl::bypassParameter;

inline constexpr const orl::ParameterRow* table[] = { &mode, &drive, &texture, &tone, &body, &dynamics,
                                                      &mix, &output, &oversampling, &autogain, &bypass };
} // namespace tessard::params
