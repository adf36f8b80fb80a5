/*
 * Compile-time rows that serve both as a parameter's name in code and as the source of its range.
 * The processor and the editor pick single rows by name, while the layout is created from the
 * table at the end, so a new row must be entered there too.
 */
#pragma once

#include "dsp/ParameterRow.h"
#include "dsp/TempoRule.h"

/** Lumarch's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. */
namespace lumarch::params
{
using orl::ParameterKind;

// The position of a name is the stored mode index and must match DelayMode, so the default of 1
// below is Fade.
inline constexpr const char* modeNames[] = { "Clear", "Fade", "Drift" };

inline constexpr orl::ParameterRow mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 1.0f, 0.0f, modeNames };
/** 300 ms at mid-travel; its own texts ("450 ms", "1.50 s"). */
inline constexpr orl::ParameterRow time { "time", "Time", ParameterKind::custom, 1.0f, 2000.0f, 450.0f, 300.0f };
inline constexpr orl::ParameterRow sync { "sync", "Sync", ParameterKind::toggle, 0.0f, 1.0f, 0.0f };
// The value is an index from 0 to 11, so it needs twelve division names.
inline constexpr orl::ParameterRow division { "division", "Division", ParameterKind::choice, 0.0f, 11.0f, 2.0f,
                                              0.0f, orl::tempoDivisionNames };
// Held in percent but used as a fraction: the top of 95 becomes 0.95, which keeps the drawn
// repeats and the tail estimate decaying.
inline constexpr orl::ParameterRow feedback { "feedback", "Feedback", ParameterKind::percent, 0.0f, 95.0f, 40.0f };
inline constexpr orl::ParameterRow tone { "tone", "Tone", ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow age { "age", "Age", ParameterKind::percent, 0.0f, 100.0f, 35.0f };
inline constexpr orl::ParameterRow wander { "wander", "Wander", ParameterKind::percent, 0.0f, 100.0f, 15.0f };
// Goes past 100, so as a fraction it reaches 2.0; the default is 1.2.
inline constexpr orl::ParameterRow width { "width", "Width", ParameterKind::percent, 0.0f, 200.0f, 120.0f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 30.0f };
inline constexpr orl::ParameterRow output { "output", "Output", ParameterKind::decibels, -18.0f, 12.0f, 0.0f };
inline constexpr orl::ParameterRow pingpong { "pingpong", "Ping-Pong", ParameterKind::toggle, 0.0f, 1.0f, 0.0f };
inline constexpr orl::ParameterRow bypass = orl::bypassParameter;

// Holds pointers, so the table and the names lead to the same rows. Moving an entry changes the
// host order.
inline constexpr const orl::ParameterRow* table[] = { &mode, &time, &sync, &division, &feedback, &tone, &age,
                                                      &wander, &width, &mix, &output, &pingpong, &bypass };
} // namespace lumarch::params
