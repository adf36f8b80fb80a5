#pragma once

#include <cstdint>

namespace orvolt
{
/** The constants that give a voicing ("Room", "Hall", "Void") its character. */
struct ModeVoicing
{
    float sizeMin;            // line-length scale at size 0
    float sizeMax;            // ... at size 1
    float lineMs[8];          // feedback line lengths
    float loopAllpassMs[8];   // in-loop all-pass lengths
    float loopAllpassScale;
    std::int32_t diffuserCount;
    float diffuserMs[6];      // left stages; the right ones are 1.083 times longer
    float diffuserScale;
    std::int32_t earlyCount;  // reflection taps per channel
    float earlyMinMs;
    float earlyMaxMs;
    float earlyShape;         // exponent of the reflection time spacing
    float earlyDecay;         // gain decay rate across the taps
    float earlyLevel;
    std::int32_t earlySeed;
    float earlyDamping;       // early tone frequency relative to the input tone
    float modDepthMs;
    float modRateHz;
    float lowDecayRatio;      // decay below the crossover relative to the decay time
    float crossoverHz;
    float highDecayScale;
    float dampingScale;
    float lowCutHz;
    float lateGain;
    float tailWidth;
};

/** The three voicings by their "mode" index. */
enum class Voicing
{
    room = 0,
    hall = 1,
    voidSpace = 2 // "Void"
};

/** The voicing a mode index plays: Room for 0, Void for 2, Hall for anything else. */
constexpr Voicing voicingOf (int mode) noexcept
{
    return mode == (int) Voicing::room     ? Voicing::room
        : mode == (int) Voicing::voidSpace ? Voicing::voidSpace
                                           : Voicing::hall;
}

extern const ModeVoicing roomVoicing;
extern const ModeVoicing hallVoicing;
extern const ModeVoicing voidVoicing;

/** The constants of voicingOf (mode). */
const ModeVoicing& voicingFor (int mode) noexcept;

/** The longest feedback line read of any voicing (largest size, plus modulation), in ms. */
float maxLineDelayMs() noexcept;

/** The latest early reflection of any voicing at the largest size, in ms. */
float maxEarlyReflectionMs() noexcept;
} // namespace orvolt
