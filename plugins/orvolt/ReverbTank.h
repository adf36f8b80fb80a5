#pragma once

#include "AllpassDelay.h"
#include "dsp/Biquad.h"
#include "ModeVoicing.h"
#include "TankState.h"
#include "dsp/DelayLine.h"
#include "dsp/OnePole.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace orvolt
{
/** One stereo reverb: input low-cut and tone, early reflections, input diffusers and a late
    reverb of eight modulated feedback lines mixed by an 8x8 Hadamard matrix, each line with a
    frequency-dependent decay and an all-pass in its loop. Its voicing is fixed between two
    calls of `configure`.

    The engine drives the fields after `earlyOutput` (its state machine, fades and counters). */
class ReverbTank
{
public:
    /** Sizes every line for the largest voicing at this rate, then configures and clears. */
    void allocate (double newSampleRate);

    /** Sets the voicing: line lengths, modulation rates, diffuser delays, low-cut, reflections. */
    void configure (int newMode);

    /** Silences every line and filter of the signal path. */
    void clear() noexcept;

    /** Decay in seconds, darkness, diffusion and size 0..1; once per sub-block. The filter and
        gain coefficients are worked out again only when an input differs from the last call's
        (bit for bit) or the voicing changed; the filter states are flushed and the modulation
        phasors renormalised every time. */
    void updateCoefficients (float decay, float darkness, float diffusion, float size) noexcept;

    void processSample (float inL, float inR, float size, float& outL, float& outR) noexcept;

    static constexpr int maxBlockSize = 32;

    /** processSample over n <= maxBlockSize samples, stage by stage where a stage's input does
        not depend on the tank's output: the input filters, the reflections and the diffusers run
        over the whole block, the feedback lines sample by sample. `size` holds each sample's size. */
    void processBlock (const float* inL, const float* inR, const float* size, float* outL, float* outR,
                       int n) noexcept;

    /** The reflection pattern of the current voicing, from its fixed seed. */
    void buildEarlyReflections() noexcept;

    /** A linear congruential step; returns a number in [0, 1). */
    static float nextRandom (std::uint32_t& state) noexcept;

    /** Entry (row, column) of the Sylvester Hadamard matrix, without its scale. */
    static constexpr float walshSign (int row, int column) noexcept
    {
        auto bits = row & column;
        auto odd = 0;
        for (; bits != 0; bits &= bits - 1)
            odd ^= 1;
        return odd != 0 ? -1.0f : 1.0f;
    }

    /** The orthonormal 8-point Hadamard transform in natural order, in place. */
    static void hadamard8 (float (&x)[8]) noexcept;

    double sampleRate = 48000.0;
    int mode = 1;
    const ModeVoicing* voicing = &hallVoicing;

    orl::dsp::Biquad lowCut[2];
    orl::dsp::OnePole tone[2];
    orl::dsp::DelayLine earlyLines[2];
    float earlyDelay[2][16] {};
    float earlyGain[2][16] {};
    int earlySource[2][16] {};
    int earlyTapCount = 0;
    orl::dsp::OnePole earlyTone[2];
    AllpassDelay inputAllpass[2];
    AllpassDelay diffusers[2][6];

    orl::dsp::DelayLine lines[8];
    AllpassDelay loopAllpass[8];
    alignas (16) float baseDelay[8] {};
    float loopAllpassDelay[8] {};
    alignas (16) float previousDelay[8] {};
    alignas (16) float dampState[8] {};
    alignas (16) float crossState[8] {};
    alignas (16) float lineGain[8] {};
    alignas (16) float highGain[8] {};
    alignas (16) float lowGain[8] {};
    float dampCoefficient = 1.0f;
    float crossCoefficient = 1.0f;

    float probeCos = 1.0f, probeSin = 0.0f; // e^(-j w) at 500 Hz
    alignas (16) float lfoRe[8] {};
    alignas (16) float lfoIm[8] {};
    alignas (16) float lfoCos[8] {};
    alignas (16) float lfoSin[8] {};
    float modDepth = 0.0f;

    float diffuserCoefficient = 0.0f;
    float loopAllpassCoefficient = 0.0f;
    float inputAllpassCoefficient = 0.0f;
    float lateLevel = 1.0f;
    float earlyOutput = 0.0f;

    TankState state = TankState::idle;
    juce::SmoothedValue<float> feedFade, tailFade;
    float peak = 0.0f;
    int releaseSamples = 0, silentSamples = 0;

private:
    int maxDelaySamples (double ms) const noexcept;
    /** The coefficients that follow from the four inputs and the voicing. */
    void computeCoefficients (float decay, float darkness, float diffusion, float size) noexcept;
    /** Flushes the filter states below the denormal threshold and pulls the phasors back to unit length. */
    void tidyStates() noexcept;
    /** The reflections' read positions at this size scale: whole taps and gain-weighted
        neighbours, worked out again only when the size moves. */
    void placeEarlyTaps (float scale) noexcept;

    /** The reflections of both channels for n samples whose inputs are already in the early lines. */
    void readEarlyReflections (const float* size, int n) noexcept;
    /** Eight rings of one size that advance in step (the feedback lines, or the loop all-passes'
        lines): one write index for all of them, held here over a block and written back after it. */
    struct LockstepRings
    {
        float* data[8];
        int mask;
        int writeIndex;

        template <typename LineOf>
        static LockstepRings of (LineOf&& lineOf) noexcept;
        template <typename LineOf>
        void writeBack (LineOf&& lineOf) const noexcept;
    };

    /** One sample of the feedback lines: their late output taps a and b from the diffused inputs. */
    void runLines (float uD, float wD, float scale, LockstepRings& feedback, LockstepRings& loops, float& a,
                   float& b) noexcept;

    float earlyScale = -1.0f; // the scale placeEarlyTaps last worked for; none yet
    std::uint32_t coefficientInputs[4] {}; // the bits of the inputs the coefficients were computed for
    bool coefficientsCurrent = false;      // false until computed for this voicing
    int earlyWhole[2][16] {};
    float earlyNear[2][16] {}, earlyFar[2][16] {};
    alignas (16) float blockU[maxBlockSize] {}, blockW[maxBlockSize] {};
    alignas (16) float blockEarly[2][maxBlockSize] {};
};
} // namespace orvolt
