#pragma once

#include "dsp/ParameterRow.h"

/** Wendal's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. Wendal's own
    parameters carry unit labels ("Hz", "%", "dB") instead of the suite's texts. */
namespace wendal::params
{
using orl::ParameterKind;

/** 1 Hz at mid-travel. */
inline constexpr orl::ParameterRow rate { "rate", "Rate", ParameterKind::custom, 0.05f, 8.0f, 0.5f, 1.0f };
inline constexpr orl::ParameterRow depth { "depth", "Depth", ParameterKind::custom, 0.0f, 100.0f, 30.0f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", ParameterKind::custom, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow output { "output", "Output", ParameterKind::custom, -24.0f, 12.0f, 0.0f };
inline constexpr orl::ParameterRow bypass = orl::bypassParameter;

inline constexpr const orl::ParameterRow* table[] = { &rate, &depth, &mix, &output, &bypass };
} // namespace wendal::params
