#pragma once

#include "support/OutputFingerprint.h"

#include <cstdint>

/** Recorded output of the processor over every factory preset at 1x, 2x and 4x, for
    TessardOutputGuardTest. */
namespace tessard::reference
{
using Fingerprint = corvane::test::RecordedOutput;

constexpr int sampleStride = 256;
constexpr int samplesPerChannel = 64;

#include "TessardOutputFingerprints.inc"
#include "TessardOutputSamples.inc"
} // namespace tessard::reference
