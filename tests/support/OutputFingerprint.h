#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <cstring>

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
};
} // namespace corvane::test
