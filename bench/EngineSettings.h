#pragma once

#include "ChorusEngine.h"
#include "DelayEngine.h"
#include "ReverbEngine.h"
#include "RhythmEngine.h"

/** The settings each engine's benchmarks run at: every costly path of the engine on. */
namespace corvane::bench
{
/** Void, large and long, half wet. */
inline orvolt::ParameterSnapshot orvoltSettings()
{
    orvolt::ParameterSnapshot s;
    s.mode = 2;
    s.size = 0.8f;
    s.decay = 8.0f;
    s.mix = 0.5f;
    return s;
}

/** Drift mode with wander and ageing on, ping-pong and widening. */
inline lumarch::ParameterSnapshot lumarchSettings()
{
    lumarch::ParameterSnapshot s;
    s.mode = 2;
    s.timeMs = 380.0f;
    s.feedback = 0.6f;
    s.age = 0.7f;
    s.wander = 0.6f;
    s.width = 1.6f;
    s.mix = 0.4f;
    s.pingPong = true;
    return s;
}

/** The mode given (0 Breath .. 3 Stutter), synced to 1/8 with swing, width 150 % so the side filter runs. */
inline threnby::ParameterSnapshot threnbySettings (int mode)
{
    threnby::ParameterSnapshot s;
    s.mode = mode;
    s.sync = true;
    s.division = 3;
    s.depth = 0.8f;
    s.swing = 0.3f;
    s.phaseDeg = 90.0f;
    s.width = 1.5f;
    s.mix = 0.9f;
    return s;
}

/** The transport the Threnby benchmarks start from: 120 BPM, playing. */
inline threnby::TransportInfo threnbyTransport() { return { 120.0, true, 0.0, true }; }

inline wendal::ParameterSnapshot wendalSettings() { return { 0.8f, 0.6f, 0.5f, 1.0f, false }; }
} // namespace corvane::bench
