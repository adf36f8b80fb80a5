#pragma once

#include "presets/PresetRecords.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace corvane::test
{
/** How a fingerprint folds a sample's 32 bits into its 64-bit FNV-1a hash. Each recorded table
    was made with one of them and only matches that one. */
enum class SampleHash
{
    byBytes, // four steps per sample, low byte first
    byWords  // one step per sample, all 32 bits at once (Tessard's tables)
};

/** What a run of audio came out as: a hash of every sample's bits (channel after channel) and
    its energy. Equal hashes mean bit-identical output; the energy tells by how much two runs
    differ when they do not. */
struct OutputFingerprint
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    double energy = 0.0;
    SampleHash method = SampleHash::byBytes;

    void add (float sample)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &sample, sizeof bits);
        if (method == SampleHash::byWords)
        {
            hash = (hash ^ bits) * prime;
        }
        else
        {
            for (int b = 0; b < 4; ++b)
                hash = (hash ^ ((bits >> (8 * b)) & 0xffu)) * prime;
        }
        energy += (double) sample * (double) sample;
    }

    void add (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                add (buffer.getSample (c, n));
    }

    static OutputFingerprint of (const juce::AudioBuffer<float>& buffer, SampleHash method = SampleHash::byBytes)
    {
        OutputFingerprint print;
        print.method = method;
        print.add (buffer);
        return print;
    }

    static constexpr std::uint64_t prime = 0x100000001b3ull;
};

/** A fingerprint as recorded in a test's table, by preset name. */
struct RecordedFingerprint
{
    const char* preset;
    std::uint64_t hash;
    double energy;
};

/** The value of CORVANE_PRINT_FINGERPRINTS, or nullptr: when it is set, a guard prints (or, where
    its tables are large, writes to the path it names) a fresh table instead of checking. */
inline const char* freshTableRequest()
{
    return std::getenv ("CORVANE_PRINT_FINGERPRINTS");
}

/** A fingerprint as recorded in a table whose rows go by place alone. */
struct RecordedOutput
{
    std::uint64_t hash;
    double energy;
};

/** A fingerprint's fields as a table row holds them: "0x<hash>ull, <energy>". */
inline std::string rowFields (std::uint64_t hash, double energy)
{
    char text[64];
    std::snprintf (text, sizeof text, "0x%016llxull, %.17g", (unsigned long long) hash, energy);
    return text;
}

inline std::string rowFields (const OutputFingerprint& print)
{
    return rowFields (print.hash, print.energy);
}

/** Runs numRuns runs and checks each result against the recorded row of the same place, after
    asserting that the table has as many rows; with CORVANE_PRINT_FINGERPRINTS set it prints each
    result's row instead. */
template <typename Row, size_t numRows, typename RunAt, typename Check, typename Print>
void checkOrPrintTable (size_t numRuns, const Row (&recorded)[numRows], RunAt&& runAt, Check&& check, Print&& print)
{
    const bool printing = freshTableRequest() != nullptr;
    if (! printing)
        ASSERT_EQ (numRows, numRuns);

    for (size_t i = 0; i < numRuns; ++i)
    {
        const auto result = runAt (i);
        if (printing)
            print (i, result);
        else
            check (i, result, recorded[i]);
    }
}

/** Sets every parameter but "bypass" to the preset's value, as loading it would. */
inline void applyFactoryPreset (juce::AudioProcessor& processor, const orl::presets::FactoryPreset& preset)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() != "bypass")
                ranged->setValueNotifyingHost (ranged->convertTo0to1 (preset.valueFor (*ranged)));
}

/** Sets each parameter the preset lists, in its order; `adjust` may replace a value on the way
    (a guard that runs a preset in another mode). */
inline void applyPresetValues (juce::AudioProcessorValueTreeState& state, const orl::presets::FactoryPreset& preset,
                               const std::function<float (const juce::String& id, float value)>& adjust = {})
{
    for (const auto& [id, value] : preset.values)
    {
        auto* parameter = state.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (adjust ? adjust (id, value) : value));
    }
}

/** Runs every preset and compares its fingerprint (hash, and energy to a few ulps) with the
    recorded row of the same place. */
template <size_t numRows, typename Run>
void expectRecordedFingerprints (const std::vector<orl::presets::FactoryPreset>& presets,
                                 const RecordedFingerprint (&recorded)[numRows], Run&& run)
{
    checkOrPrintTable (
        presets.size(), recorded, [&] (size_t i) -> OutputFingerprint
        { return run (presets[i]); },
        [&] (size_t i, const OutputFingerprint& print, const RecordedFingerprint& row)
        {
            EXPECT_EQ (presets[i].name, row.preset);
            EXPECT_EQ (print.hash, row.hash)
                << presets[i].name << ": energy " << print.energy << ", recorded " << row.energy;
            EXPECT_DOUBLE_EQ (print.energy, row.energy) << presets[i].name;
        },
        [&] (size_t i, const OutputFingerprint& print)
        { std::printf ("    { \"%s\", %s },\n", presets[i].name.toRawUTF8(), rowFields (print).c_str()); });
}
} // namespace corvane::test
