/*
 * Holds the three voicings as positional constants and works out the longest delays they can ask
 * for. voicingFor picks one table by mode index, while the two maximum functions scan all three
 * through allVoicings. The values follow ModeVoicing's field order, so a field moved there must
 * move in each table here.
 */
#include "ModeVoicing.h"

#include <algorithm>
#include <iterator>

namespace orvolt
{
// The voicings are laid out by the groups of ModeVoicing's fields, not by the formatter.
// clang-format off
const ModeVoicing roomVoicing {
    0.5f, 1.5f,
    { 8.9f, 10.7f, 12.3f, 13.9f, 15.7f, 17.9f, 20.3f, 23.3f },
    { 1.1f, 1.3f, 1.5f, 1.7f, 1.9f, 2.1f, 2.3f, 2.5f },
    0.2f,
    4, { 0.9f, 1.7f, 2.9f, 4.1f, 0.0f, 0.0f }, 0.62f,
    14, 2.0f, 36.0f, 1.25f, 1.6f, 0.75f, 11, 1.0f,
    0.12f, 0.45f,
    0.85f, 220.0f, 1.15f, 1.2f,
    90.0f, 1.4f, 0.8f
};

const ModeVoicing hallVoicing {
    0.6f, 1.6f,
    { 23.3f, 28.9f, 33.1f, 38.7f, 43.9f, 49.3f, 55.1f, 61.7f },
    { 2.9f, 3.4f, 3.9f, 4.4f, 4.9f, 5.5f, 6.1f, 6.7f },
    0.35f,
    4, { 1.9f, 3.1f, 4.7f, 6.9f, 0.0f, 0.0f }, 0.7f,
    12, 7.0f, 80.0f, 1.4f, 2.0f, 0.42f, 23, 0.85f,
    0.3f, 0.27f,
    0.75f, 200.0f, 1.0f, 1.0f,
    80.0f, 1.71f, 1.0f
};

const ModeVoicing voidVoicing {
    0.7f, 1.6f,
    { 41.9f, 53.3f, 61.1f, 72.7f, 83.9f, 97.3f, 109.1f, 124.7f },
    { 7.3f, 8.9f, 10.3f, 11.9f, 13.7f, 15.1f, 17.3f, 19.9f },
    0.55f,
    6, { 3.3f, 5.9f, 8.9f, 12.7f, 17.9f, 24.1f }, 0.75f,
    10, 22.0f, 150.0f, 1.0f, 1.2f, 0.12f, 37, 0.55f,
    0.75f, 0.16f,
    0.6f, 250.0f, 0.8f, 0.75f,
    110.0f, 2.25f, 1.0f
};
// clang-format on

static_assert (sizeof (ModeVoicing) == 44 * 4, "a voicing is 44 four-byte constants");

const ModeVoicing& voicingFor (int mode) noexcept
{
    // An index such as 7 or -1 comes out of voicingOf as hall, so it leaves the switch by the
    // break.
    switch (voicingOf (mode))
    {
        case Voicing::room: return roomVoicing;
        case Voicing::voidSpace: return voidVoicing;
        case Voicing::hall: break;
    }
    return hallVoicing;
}

namespace
{
// A new voicing has to be listed here as well, or the two maxima below leave it out.
const ModeVoicing* const allVoicings[] = { &roomVoicing, &hallVoicing, &voidVoicing };
} // namespace

// Void decides the result: 1.6 * 124.7 + 0.75 = 200.27 ms, against 99.02 for Hall and 35.07 for
// Room.
float maxLineDelayMs() noexcept
{
    auto longest = 0.0f;
    for (const auto* v : allVoicings)
        longest = std::max (longest, v->sizeMax * *std::max_element (std::begin (v->lineMs), std::end (v->lineMs)) + v->modDepthMs);
    return longest;
}

// Void gives 150 * 1.6 = 240 ms, against 128 for Hall and 54 for Room.
float maxEarlyReflectionMs() noexcept
{
    auto latest = 0.0f;
    for (const auto* v : allVoicings)
        latest = std::max (latest, v->earlyMaxMs * v->sizeMax);
    return latest;
}
} // namespace orvolt
