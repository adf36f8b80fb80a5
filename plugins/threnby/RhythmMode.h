#pragma once

namespace threnby
{
/** The four modes by their index, as "mode" and the snapshot give them. */
enum Mode : int
{
    breath = 0,  // tremolo
    tide = 1,    // equal-power auto-pan
    heart = 2,   // double beat
    stutter = 3  // rhythmic gate
};

inline constexpr int numModes = 4;
} // namespace threnby
