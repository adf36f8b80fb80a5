#pragma once

namespace threnby
{
/** What the host's play head said about one block. */
struct TransportInfo
{
    double bpm = 0.0; // 0 when the host gives no tempo
    bool hasPpq = false;
    double ppqPosition = 0.0; // quarter notes; 0 when absent
    bool isPlaying = false;
};
} // namespace threnby
