#pragma once

#include "RhythmMode.h"

/** The modulator curves of the four modes. Pure functions: the engine calls them per sample and
    the visualiser draws the same curves on the message thread. Phases are in cycles. */
namespace threnby
{
/** Per-channel gains of one modulator reading. */
struct ChannelGains
{
    float gainL = 1.0f;
    float gainR = 1.0f;
    bool isPan = false; // Tide: applied to mid and side rather than to each channel
    float pan = 0.0f;   // Tide's pan position of the left channel, -1..1 scaled by depth
};

/** Gains of a mode at a phase; the right channel reads phaseDeg / 360 of a cycle ahead. */
ChannelGains modeGains (int mode, double phase, float depth, float shape, float swing, float phaseDeg,
                        float minEdge) noexcept;

/** The raw modulator of a mode, 0..1. */
float lfoShape (int mode, double phase, float shape, float swing, float minEdge) noexcept;

/** Loudness makeup: the mean power over the two-cycle period to the power -1/4, within 1..2. */
float makeupGain (int mode, float depth, float shape, float swing, float phaseDeg, float minEdge) noexcept;

/** Warps one cycle so that its first half takes the share 0.5 + 0.4 swing of the input. */
float swingWarp (float t, float swing) noexcept;

/** Steep raised cosine at shape 0, raised cosine at 0.5, triangle at 1. */
float blendShape (float t, float shape) noexcept;

/** Two beats per cycle, the second softer and 0.22..0.48 of a cycle after the first. */
float heartbeat (float t, float shape, float swing) noexcept;

/** One beat: a smooth attack, then an exponential decay faded out at the end of the cycle. */
float beatEnvelope (float t, float shape) noexcept;

/** One gate per cycle with raised-cosine edges; minEdge keeps the edges from clicking. */
float stutterGate (float g, float shape, float minEdge) noexcept;

float smoothstep (float x) noexcept;
float frac (double x) noexcept;

/** x into [0, 2): the modulator's two-cycle period. */
double wrapPhase (double x) noexcept;
} // namespace threnby
