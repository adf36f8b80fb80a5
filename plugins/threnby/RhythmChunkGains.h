#pragma once

#include "RhythmShapes.h"

namespace threnby
{
/** The slow settings that shape the modulator's curves for a chunk. */
struct CurveSettings
{
    float depth, shape, swing, phaseDeg;
};

/** The most readings chunkModeGains takes at once. */
inline constexpr int maxChunkSize = 32;

/** modeGains for a chunk of up to maxChunkSize phases, as it gives them reading by reading: the
    positions within the cycle in double, the curves four at a time. Writes n gains per channel
    and, in Tide, n pan positions (pan is not touched in the other modes). */
void chunkModeGains (int mode, const double* phases, int n, const CurveSettings& settings, float minEdge,
                     float* gainL, float* gainR, float* pan) noexcept;
} // namespace threnby
