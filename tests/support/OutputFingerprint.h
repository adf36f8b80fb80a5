#pragma once

#include "presets/PresetRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace corvane::test
{
/** What a run of audio came out as: a hash of every sample's bits (FNV-1a, channel after
    channel) and its energy. Equal hashes mean bit-identical output; the energy tells by how much
    two runs differ when they do not. */
struct OutputFingerprint
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    double energy = 0.0;

    void add (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const auto sample = buffer.getSample (c, n);
                std::uint32_t bits;
                std::memcpy (&bits, &sample, sizeof bits);
                for (int b = 0; b < 4; ++b)
                {
                    hash ^= (bits >> (8 * b)) & 0xffu;
                    hash *= 0x100000001b3ull;
                }
                energy += (double) sample * (double) sample;
            }
    }

    static OutputFingerprint of (const juce::AudioBuffer<float>& buffer)
    {
        OutputFingerprint print;
        print.add (buffer);
        return print;
    }
};

/** A fingerprint as recorded in a test's table, by preset name. */
struct RecordedFingerprint
{
    const char* preset;
    std::uint64_t hash;
    double energy;
};

/** Sets every parameter but "bypass" to the preset's value, as loading it would. */
inline void applyFactoryPreset (juce::AudioProcessor& processor, const orl::presets::FactoryPreset& preset)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() != "bypass")
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (preset.valueFor (*ranged)));
}

/** Runs every preset and compares its fingerprint with the recorded row of the same place; with
    CORVANE_PRINT_FINGERPRINTS set it prints the rows of a new table instead. */
template <size_t numRows, typename Run>
void expectRecordedFingerprints (const std::vector<orl::presets::FactoryPreset>& presets,
                                 const RecordedFingerprint (&recorded)[numRows], Run&& run)
{
    const bool printing = std::getenv ("CORVANE_PRINT_FINGERPRINTS") != nullptr;
    if (! printing)
        ASSERT_EQ (numRows, presets.size());

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const OutputFingerprint print = run (presets[i]);
        if (printing)
        {
            std::printf ("    { \"%s\", 0x%016llxull, %.17g },\n", presets[i].name.toRawUTF8(),
                         (unsigned long long) print.hash, print.energy);
            continue;
        }
        EXPECT_EQ (presets[i].name, recorded[i].preset);
        EXPECT_EQ (print.hash, recorded[i].hash)
            << presets[i].name << ": energy " << print.energy << ", recorded " << recorded[i].energy;
        EXPECT_DOUBLE_EQ (print.energy, recorded[i].energy) << presets[i].name;
    }
}
} // namespace corvane::test
