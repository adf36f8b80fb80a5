#pragma once

#include <array>

namespace tessard
{
/** Level compensation per mode (Warm, Grit, Broken), 21 drive steps (0, 0.05, .., 1) and
    6 texture steps (0, 0.2, .., 1): linear gains measured on the shaper chain itself. */
using AutoGainTable = std::array<std::array<std::array<float, 6>, 21>, 3>;

/** The module's table, measured on first use (thread-safe; later callers wait for it). */
const AutoGainTable& autoGainTable();

/** Bilinear lookup with drive and texture clamped to 0..1. */
float autoGainFor (int mode, float drive, float texture);

/** Measures a fresh table: 378 passes of pink noise through the 48 kHz shaper chain. */
AutoGainTable buildAutoGainTable();

/** The bounds of every entry: -36 dB and +6 dB. */
float autoGainFloor();
float autoGainCeiling();
} // namespace tessard
