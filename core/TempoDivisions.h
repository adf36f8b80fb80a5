#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Note divisions and the tempo rule shared by the tempo-synchronised plug-ins. */
namespace orl
{
/** The twelve note divisions, in "division" parameter order: "1/1" .. "1/16 T". Built at
    module load and never changed afterwards, so any thread may read it. */
extern const juce::StringArray tempoDivisionChoices;

/** Length of a division in beats (quarter notes); 1 for an index outside 0..11. */
double beatsPerDivision (int index) noexcept;

constexpr double minimumTempoBpm = 20.0;
constexpr double maximumTempoBpm = 999.0;
constexpr double fallbackTempoBpm = 120.0;

/** True when a host tempo is usable: 20 <= bpm <= 999. NaN fails both comparisons. */
bool isUsableTempo (double bpm) noexcept;

/** The tempo to run at: bpm when usable, else 120 (no tempo, 0, negative, NaN, out of range). */
double effectiveTempo (double bpm) noexcept;
} // namespace orl

namespace orl::params::formatted
{
/** A choice parameter {id, version 1} with default attributes and JUCE's own index/name texts. */
std::unique_ptr<juce::AudioParameterChoice> choice (const char* id, const juce::String& name,
                                                    const juce::StringArray& choices, int defaultIndex);
} // namespace orl::params::formatted
