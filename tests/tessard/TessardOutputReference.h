#pragma once

#include <cstdint>

/** Recorded output of the processor over every factory preset at 1x, 2x and 4x, for
    TessardOutputGuardTest. */
namespace tessard::reference
{
struct Fingerprint
{
    std::uint64_t hash;
    double energy;
};

constexpr int sampleStride = 256;
constexpr int samplesPerChannel = 64;

#include "TessardOutputFingerprints.inc"
#include "TessardOutputSamples.inc"
} // namespace tessard::reference
