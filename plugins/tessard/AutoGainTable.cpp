#include "AutoGainTable.h"

#include "dsp/Biquad.h"
#include "dsp/NormalGenerator.h"
#include "dsp/OnePole.h"
#include "Shapers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <system_error>
#include <thread>
#include <vector>

namespace tessard
{
namespace
{
constexpr int driveSteps = 21;
constexpr int textureSteps = 6;
constexpr int signalLength = 18432;
constexpr int settleLength = 2048; // feeds the filters, never measured
constexpr double measureRate = 48000.0;

/** Paul Kellet's refined pink filter, without the delayed white term. */
struct PinkFilter
{
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0;

    float process (float w) noexcept
    {
        b0 = 0.99886f * b0 + 0.0555179f * w;
        b1 = 0.99332f * b1 + 0.0750759f * w;
        b2 = 0.969f * b2 + 0.153852f * w;
        b3 = 0.8665f * b3 + 0.3104856f * w;
        b4 = 0.55f * b4 + 0.5329522f * w;
        b5 = -0.7616f * b5 - 0.016898f * w;
        return b1 + b0 + b2 + b3 + b4 + b5 + 0.5362f * w;
    }
};

/** Clamps to 0..1; NaN reads as 0 so the index arithmetic stays defined. */
float unitClamp (float x) noexcept { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

/** The pink test signal at a level of 0.125 RMS over its measured part; returns Ein. */
double makeTestSignal (std::vector<float>& signal)
{
    std::mt19937 generator (1234);
    orl::dsp::NormalGenerator normal (generator);
    PinkFilter pink;
    for (auto& x : signal)
        x = pink.process (normal.next());

    double sum = 0.0;
    for (int i = settleLength; i < signalLength; ++i)
        sum += (double) signal[(size_t) i] * (double) signal[(size_t) i];

    const auto rms = std::sqrt (sum / (double) (signalLength - settleLength));
    const auto scale = (float) (0.125 / rms);
    for (auto& x : signal)
        x *= scale;
    return sum * ((double) scale * (double) scale);
}

/** Output energies of one mode at one drive gain for all six textures. The six passes are
    independent; running them side by side lets their filter recursions overlap. */
std::array<double, textureSteps> measureRow (const std::vector<float>& highPassed, int mode, float driveGain)
{
    std::array<ShaperTexture, textureSteps> shape;
    std::array<float, textureSteps> gritSplit, low {}, envelope {}, dc {};
    std::array<orl::dsp::Biquad, textureSteps> toneLowPass;
    std::array<double, textureSteps> energy {};
    for (int k = 0; k < textureSteps; ++k)
    {
        const auto t = (float) k / 5.0f;
        shape[(size_t) k] = ShaperTexture::at (t);
        gritSplit[(size_t) k] = orl::dsp::onePoleCoefficientOfFloatExp ((double) (700.0f * t + 90.0f), measureRate);
        toneLowPass[(size_t) k].designLowPass (std::min (21600.0, toneCutoff (mode, 0.5f)), measureRate, 1.2);
    }
    const auto brokenSplit = orl::dsp::onePoleCoefficientOfFloatExp (220.0, measureRate);
    const auto brokenEnvelopeCoefficient = orl::dsp::onePoleCoefficientOfFloatExp (40.0, measureRate);
    const auto dcCoefficient = orl::dsp::onePoleCoefficientOfFloatExp (10.0, measureRate);

    for (int i = 0; i < signalLength; ++i)
    {
        const auto u = highPassed[(size_t) i] * driveGain;
        for (size_t k = 0; k < (size_t) textureSteps; ++k)
        {
            float y;
            if (mode == warm)
                y = warmShaper (u, shape[k]);
            else if (mode == grit)
                y = gritShaper (u, low[k], gritSplit[k], shape[k]);
            else
                y = brokenShaper (u, low[k], envelope[k], brokenSplit, brokenEnvelopeCoefficient, 0.5f, 0.5f, 0.5f,
                                  shape[k]);

            dc[k] += (y - dc[k]) * dcCoefficient;
            y = toneLowPass[k].process (y - dc[k]);
            if (i >= settleLength)
                energy[k] += (double) y * (double) y;
        }
    }
    return energy;
}
} // namespace

float autoGainFloor() { return std::exp (-4.1446528f); }
float autoGainCeiling() { return std::exp (0.69077551f); }

AutoGainTable buildAutoGainTable()
{
    std::vector<float> signal ((size_t) signalLength, 0.0f);
    const auto inputEnergy = makeTestSignal (signal);

    // The input high-pass at body 0.5 starts from rest in every pass, so its output is the
    // same for all of them.
    orl::dsp::Biquad highPass;
    highPass.designHighPass (150.0 * std::pow (4.0, -0.5), measureRate, 1.4142);
    for (auto& x : signal)
        x = highPass.process (x);

    const auto floorGain = autoGainFloor();
    const auto ceilingGain = autoGainCeiling();

    AutoGainTable table {};
    std::atomic<int> nextRow { 0 };
    auto measureRows = [&]
    {
        // Rows (mode, drive step) are independent; each entry is the same whichever thread
        // works it out.
        for (int row = nextRow++; row < 3 * driveSteps; row = nextRow++)
        {
            const auto m = row / driveSteps, j = row % driveSteps;
            const auto d = (float) j / 20.0f;
            const auto energies = measureRow (signal, m, decibelsToGain (driveDecibels (m, d)));
            for (int k = 0; k < textureSteps; ++k)
            {
                const auto gain = (float) std::sqrt (inputEnergy / std::max (1.0e-20, energies[(size_t) k]));
                table[(size_t) m][(size_t) j][(size_t) k] = std::clamp (gain, floorGain, ceilingGain);
            }
        }
    };

    // Two helper threads share the work when they can be had; without them it all runs here.
    std::vector<std::thread> helpers;
    for (int i = 0; i < 2; ++i)
    {
        try
        {
            helpers.emplace_back (measureRows);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    measureRows();
    for (auto& h : helpers)
        h.join();
    return table;
}

const AutoGainTable& autoGainTable()
{
    static const AutoGainTable table = buildAutoGainTable();
    return table;
}

float autoGainFor (int mode, float drive, float texture)
{
    const auto& T = autoGainTable()[(size_t) std::clamp (mode, 0, 2)];
    const auto dn = unitClamp (drive) * 20.0f;
    const auto tn = unitClamp (texture) * 5.0f;
    const auto j = std::min ((int) dn, 19);
    const auto k = std::min ((int) tn, 4);
    const auto fj = dn - (float) j;
    const auto fk = tn - (float) k;
    const auto& r0 = T[(size_t) j];
    const auto& r1 = T[(size_t) j + 1];
    const auto lo = r0[(size_t) k] + (r0[(size_t) k + 1] - r0[(size_t) k]) * fk;
    const auto hi = r1[(size_t) k] + (r1[(size_t) k + 1] - r1[(size_t) k]) * fk;
    return lo + (hi - lo) * fj;
}
} // namespace tessard
