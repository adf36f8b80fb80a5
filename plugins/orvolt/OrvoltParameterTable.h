#pragma once

#include "core/dsp/ParameterSpec.h"

/** Orvolt's parameters, in host order: each ID, name, range and default written once, for the
    layout, the processor, the engine's defaults, the presets and the editor. */
namespace orvolt::params
{
using orl::ParameterKind;

inline constexpr const char* modeNames[] = { "Room", "Hall", "Void" };

inline constexpr orl::ParameterSpec mode { "mode", "Mode", ParameterKind::choice, 0.0f, 2.0f, 1.0f, 0.0f, modeNames };
inline constexpr orl::ParameterSpec size { "size", "Size", ParameterKind::percent, 0.0f, 100.0f, 55.0f };
inline constexpr orl::ParameterSpec decay { "decay", "Decay", ParameterKind::seconds, 0.3f, 20.0f, 5.0f, 3.0f };
inline constexpr orl::ParameterSpec darkness { "darkness", "Darkness", ParameterKind::percent, 0.0f, 100.0f, 65.0f };
inline constexpr orl::ParameterSpec predelay { "predelay", "Pre-delay", ParameterKind::milliseconds, 0.0f, 200.0f,
                                               25.0f, 50.0f };
inline constexpr orl::ParameterSpec diffusion { "diffusion", "Diffusion", ParameterKind::percent, 0.0f, 100.0f, 75.0f };
inline constexpr orl::ParameterSpec width { "width", "Width", ParameterKind::percent, 0.0f, 200.0f, 125.0f };
inline constexpr orl::ParameterSpec mix { "mix", "Mix", ParameterKind::percent, 0.0f, 100.0f, 30.0f };
inline constexpr orl::ParameterSpec output { "output", "Output", ParameterKind::decibels, -18.0f, 12.0f, 0.0f };
inline constexpr orl::ParameterSpec bypass = orl::bypassParameter;

inline constexpr const orl::ParameterSpec* table[] = { &mode,      &size,  &decay, &darkness, &predelay,
                                                       &diffusion, &width, &mix,   &output,   &bypass };
} // namespace orvolt::params
