#pragma once

/** The note-division lengths and the tempo rule of the tempo-synchronised engines. */
namespace orl
{
/** The twelve note divisions' names, in "division" parameter order. */
inline constexpr const char* tempoDivisionNames[] = { "1/1", "1/2", "1/4", "1/8", "1/16", "1/32",
                                                      "1/4 D", "1/8 D", "1/16 D", "1/4 T", "1/8 T", "1/16 T" };

/** Length of a division in beats (quarter notes), in "division" parameter order
    ("1/1" .. "1/16 T"); 1 for an index outside 0..11. */
inline double beatsPerDivision (int index) noexcept
{
    static constexpr double beats[] = { 4.0, 2.0, 1.0, 0.5, 0.25, 0.125,
                                        1.5, 0.75, 0.375, 2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0 };
    constexpr int count = (int) (sizeof (beats) / sizeof (beats[0]));
    return index >= 0 && index < count ? beats[index] : 1.0;
}

constexpr double minimumTempoBpm = 20.0;
constexpr double maximumTempoBpm = 999.0;
constexpr double fallbackTempoBpm = 120.0;

/** True when a host tempo is usable: 20 <= bpm <= 999. NaN fails both comparisons. */
inline bool isUsableTempo (double bpm) noexcept
{
    return bpm >= minimumTempoBpm && bpm <= maximumTempoBpm;
}

/** The tempo to run at: bpm when usable, else 120 (no tempo, 0, negative, NaN, out of range). */
inline double effectiveTempo (double bpm) noexcept
{
    return isUsableTempo (bpm) ? bpm : fallbackTempoBpm;
}
} // namespace orl
