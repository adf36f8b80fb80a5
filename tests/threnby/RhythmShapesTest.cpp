// The modulator curves against the formulas they come from, recomputed here in double precision.
#include "RhythmShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace threnby;

namespace
{
constexpr double pi = 3.14159265358979323846;

double raisedCosine (double t) { return 0.5 - 0.5 * std::cos (2.0 * pi * t); }

double steepCosine (double t) { return 0.5 - 0.5 * std::cos (pi * raisedCosine (t)); }

double triangle (double t) { return 1.0 - std::abs (2.0 * t - 1.0); }

double smooth (double x)
{
    const auto y = std::clamp (x, 0.0, 1.0);
    return y * y * (3.0 - 2.0 * y);
}

double beat (double t, double shape)
{
    const auto attack = (1.0 - shape) * 0.06 + 0.012;
    if (t < attack)
        return smooth (t / attack);
    return smooth ((1.0 - t) / 0.08) * std::exp (-(t - attack) / ((1.0 - shape) * 0.16 + 0.04));
}
} // namespace

TEST (RhythmShapes, blendShapeMovesFromSteepCosineThroughCosineToTriangle)
{
    for (const double t : { 0.0, 0.1, 0.2, 0.3, 0.45, 0.6, 0.85 })
    {
        SCOPED_TRACE (t);
        EXPECT_NEAR (blendShape ((float) t, 0.0f), steepCosine (t), 1e-6);
        EXPECT_NEAR (blendShape ((float) t, 0.5f), raisedCosine (t), 1e-6);
        EXPECT_NEAR (blendShape ((float) t, 1.0f), triangle (t), 1e-6);
        EXPECT_NEAR (blendShape ((float) t, 0.25f), (steepCosine (t) + raisedCosine (t)) * 0.5, 1e-6);
        EXPECT_NEAR (blendShape ((float) t, 0.75f), (raisedCosine (t) + triangle (t)) * 0.5, 1e-6);
    }
}

TEST (RhythmShapes, swingWarpSplitsTheCycle)
{
    const struct
    {
        float t, swing, expected;
    } cases[] = {
        { 0.3f, 0.0f, 0.3f },
        { 0.8f, 0.0f, 0.8f },    // no swing: identity
        { 0.4f, 0.75f, 0.25f },
        { 0.9f, 0.75f, 0.75f },  // split at 0.8
        { 0.8f, 0.75f, 0.5f },
        { 0.4f, 1.0f, 0.25f },   // swing limited to 0.75
        { 0.35f, 0.375f, 0.35f * 0.5f / 0.65f },         // split at 0.65
        { 0.3f, -0.5f, 0.3f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (swingWarp (c.t, c.swing), c.expected, 1e-6) << c.t << " at swing " << c.swing;
}

TEST (RhythmShapes, breathIsATremoloAndThePhaseOffsetMovesTheRightChannel)
{
    // Depth 100 %, shape 50 %: gain = 0.5 - 0.5 cos (2 pi t).
    for (const double t : { 0.0, 0.125, 0.25, 0.5, 0.75, 1.3, 1.9 })
    {
        const auto g = modeGains (0, t, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f);
        EXPECT_NEAR (g.gainL, raisedCosine (t), 1e-6) << t;
        EXPECT_NEAR (g.gainR, raisedCosine (t), 1e-6) << t;
        EXPECT_FALSE (g.isPan);
        EXPECT_EQ (g.pan, 0.0f);

        // 180 degrees: the right channel half a cycle ahead; depth 40 % keeps 60 % at the bottom.
        const auto ahead = modeGains (0, t, 0.4f, 0.5f, 0.0f, 180.0f, 0.0f);
        EXPECT_NEAR (ahead.gainL, 1.0 - (1.0 - raisedCosine (t)) * 0.4, 1e-6) << t;
        EXPECT_NEAR (ahead.gainR, 1.0 - (1.0 - raisedCosine (t + 0.5)) * 0.4, 1e-6) << t;
    }
}

TEST (RhythmShapes, tideIsAnEqualPowerPanWithUnityInTheCentre)
{
    const auto root2 = std::sqrt (2.0);
    const struct
    {
        double phase;
        double left, right, pan;
    } cases[] = {
        { 0.0, root2, 0.0, -1.0 }, // modulator at 0: hard left
        { 0.25, 1.0, 1.0, 0.0 },   // centre
        { 0.5, 0.0, root2, 1.0 },  // hard right
        { 0.75, 1.0, 1.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto g = modeGains (1, c.phase, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f);
        EXPECT_TRUE (g.isPan);
        EXPECT_NEAR (g.gainL, c.left, 1e-5) << c.phase;
        EXPECT_NEAR (g.gainR, c.right, 1e-5) << c.phase;
        EXPECT_NEAR (g.pan, c.pan, 1e-6) << c.phase;
    }

    // At any phase and depth L^2 + R^2 = 2 while both channels read the same modulator.
    for (double t = 0.0; t < 2.0; t += 0.037)
        for (const float depth : { 0.3f, 0.7f, 1.0f })
        {
            const auto g = modeGains (1, t, depth, 0.2f, 0.3f, 0.0f, 0.0f);
            EXPECT_NEAR ((double) g.gainL * g.gainL + (double) g.gainR * g.gainR, 2.0, 1e-5);
            const auto m = (2.0 * blendShape (swingWarp (frac (t), 0.3f), 0.2f) - 1.0) * depth;
            EXPECT_NEAR (g.gainL, std::cos ((m + 1.0) * pi / 4.0) * root2, 1e-5) << t;
        }

    // 180 degrees: the right channel reads the opposite point of the modulator, so at phase 0
    // the left gain is at the top of its law and the right gain at the top of its own.
    const auto opposite = modeGains (1, 0.0, 1.0f, 0.5f, 0.0f, 180.0f, 0.0f);
    EXPECT_NEAR (opposite.gainL, root2, 1e-5);
    EXPECT_NEAR (opposite.gainR, root2, 1e-5);
}

TEST (RhythmShapes, heartbeatIsTwoBeatsAndNeverCloses)
{
    const struct
    {
        float shape, swing;
    } settings[] = { { 0.5f, 0.0f }, { 0.0f, 0.75f }, { 1.0f, 0.3f }, { 0.2f, 0.6f } };
    for (const auto& s : settings)
    {
        const auto offset = std::clamp (s.swing / 0.75, 0.0, 1.0) * 0.26 + 0.22;
        for (double t = 0.0; t < 1.0; t += 0.013)
        {
            auto t2 = t - offset;
            if (t2 < 0.0)
                t2 += 1.0;
            const auto expected = std::max (0.72 * beat (t2, s.shape), beat (t, s.shape));
            EXPECT_NEAR (heartbeat ((float) t, s.shape, s.swing), expected, 1e-5) << t;
        }
    }

    // The first beat peaks at the end of its attack (0.042 of a cycle at shape 50 %).
    EXPECT_NEAR (beatEnvelope (0.042f, 0.5f), 1.0f, 1e-6);
    EXPECT_NEAR (heartbeat (0.0f, 0.5f, 0.0f), 0.72 * std::exp (-0.738 / 0.12), 1e-6);

    // Depth 100 % in Heart goes down to 1 - 0.937 at most.
    float lowest = 1.0f;
    for (double t = 0.0; t < 2.0; t += 0.0005)
        lowest = std::min (lowest, modeGains (2, t, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f).gainL);
    EXPECT_GE (lowest, 0.063f - 1e-6f);
    EXPECT_LT (lowest, 0.07f);
}

TEST (RhythmShapes, stutterGateDutyAndEdges)
{
    const struct
    {
        float g, shape, minEdge, expected;
    } cases[] = {
        // shape 0: duty 0.25, edges 0.02
        { 0.0f, 0.0f, 0.0f, 0.0f },
        { 0.01f, 0.0f, 0.0f, 0.5f },
        { 0.02f, 0.0f, 0.0f, 1.0f },
        { 0.2f, 0.0f, 0.0f, 1.0f },
        { 0.26f, 0.0f, 0.0f, 0.5f },
        { 0.27f, 0.0f, 0.0f, 0.0f },
        { 0.6f, 0.0f, 0.0f, 0.0f },
        // a longer minimum edge (1.5 ms at a fast rate) takes over: 0.05
        { 0.025f, 0.0f, 0.05f, 0.5f },
        { 0.275f, 0.0f, 0.05f, 0.5f },
        // shape 1: duty 0.75, edges 0.17
        { 0.085f, 1.0f, 0.0f, 0.5f },
        { 0.5f, 1.0f, 0.0f, 1.0f },
        { 0.835f, 1.0f, 0.0f, 0.5f },
        { 0.93f, 1.0f, 0.0f, 0.0f },
        // the edge never exceeds half the duty nor the closed part: shape 1, min edge 0.4 gives 0.25
        { 0.125f, 1.0f, 0.4f, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (stutterGate (c.g, c.shape, c.minEdge), c.expected, 1e-5)
            << "g " << c.g << " shape " << c.shape << " edge " << c.minEdge;
}

TEST (RhythmShapes, stutterSwingWorksOnPairsOfGates)
{
    // Swing 75 %: the first gate of each pair spans 80 % of the pair (phase 0..1.6), the second
    // the rest (1.6..2). At shape 0 a gate is open for the first quarter of its own span.
    const struct
    {
        double phase;
        float swing, expected;
    } cases[] = {
        { 0.3, 0.0f, 0.0f },
        { 0.3, 0.75f, 1.0f },  // the first gate lasts longer
        { 0.5, 0.75f, 0.0f },                         // 0.3125 of its span: closed
        { 1.65, 0.0f, 0.0f },
        { 1.65, 0.75f, 1.0f }, // the second gate starts early
        { 1.8, 0.75f, 0.0f },                         // and is over soon
        { 3.65, 0.75f, 1.0f },                        // the pair repeats every two cycles
        { -0.35, 0.75f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (lfoShape (3, c.phase, 0.0f, c.swing, 0.0f), c.expected, 1e-5)
            << c.phase << " at swing " << c.swing;
}

TEST (RhythmShapes, makeupGainIsTheSampledMeanPowerToTheMinusQuarter)
{
    // Breath at full depth: the mean of (0.5 - 0.5 cos)^2 at 16 points a cycle is 0.375 exactly.
    EXPECT_NEAR (makeupGain (0, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f), std::pow (0.375, -0.25), 1e-5);
    EXPECT_NEAR (makeupGain (0, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f), 1.2779f, 1e-4);
    // Tide is equal power.
    EXPECT_NEAR (makeupGain (1, 1.0f, 0.5f, 0.0f, 0.0f, 0.0f), 1.0f, 1e-5);
    // Heart at shape 100 % is mostly quiet: clamped to 2.
    EXPECT_EQ (makeupGain (2, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f), 2.0f);
    // Depth 0 is transparent in every mode.
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ (makeupGain (mode, 0.0f, 0.3f, 0.2f, 45.0f, 0.0f), 1.0f) << mode;

    // The 32 points (i + 0.5) / 16 over the two-cycle period, not an integral: the point set
    // decides the result where the curve changes fast (a stutter gate with swing).
    for (const auto& [mode, depth, shape, swing, phaseDeg, edge] :
         { std::make_tuple (3, 0.8f, 0.4f, 0.6f, 90.0f, 0.003f), std::make_tuple (2, 0.6f, 0.3f, 0.5f, 30.0f, 0.0f),
           std::make_tuple (0, 0.75f, 0.15f, 0.45f, 120.0f, 0.0f) })
    {
        double sum = 0.0;
        for (int i = 0; i < 32; ++i)
        {
            const auto g = modeGains (mode, (i + 0.5) / 16.0, depth, shape, swing, phaseDeg, edge);
            sum += ((double) g.gainL * g.gainL + (double) g.gainR * g.gainR) * 0.5;
        }
        const auto expected = std::clamp (std::pow (sum / 32.0, -0.25), 1.0, 2.0);
        EXPECT_NEAR (makeupGain (mode, depth, shape, swing, phaseDeg, edge), expected, 1e-5) << mode;
    }
}

TEST (RhythmShapes, smallHelpers)
{
    EXPECT_EQ (smoothstep (-1.0f), 0.0f);
    EXPECT_EQ (smoothstep (2.0f), 1.0f);
    EXPECT_NEAR (smoothstep (0.25f), 0.15625f, 1e-7);
    EXPECT_NEAR (frac (2.75), 0.75f, 1e-7);
    EXPECT_NEAR (frac (-0.25), 0.75f, 1e-7);
    EXPECT_DOUBLE_EQ (wrapPhase (3.0), 1.0);
    EXPECT_DOUBLE_EQ (wrapPhase (-0.5), 1.5);
    EXPECT_DOUBLE_EQ (wrapPhase (4.0), 0.0);
    // Modes outside 0..3 have no modulation.
    EXPECT_EQ (lfoShape (7, 0.3, 0.5f, 0.0f, 0.0f), 1.0f);
}
