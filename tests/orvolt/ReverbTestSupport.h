#pragma once

#include "ReverbEngine.h"
#include "support/BufferChecks.h"
#include "support/NoiseBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace orvolt::test
{
/** Fully wet, unwidened, unit gain: what the engine's output stage leaves of the tank. */
inline ParameterSnapshot wetOnly (int mode, float decay, float predelayMs = 0.0f)
{
    ParameterSnapshot s;
    s.mode = mode;
    s.decay = decay;
    s.predelay = predelayMs;
    s.width = 1.0f;
    s.mix = 1.0f;
    s.outputGain = 1.0f;
    return s;
}

inline void prepareEngine (ReverbEngine& engine, const ParameterSnapshot& s, double sampleRate)
{
    engine.setParameters (s);
    engine.prepare (sampleRate);
}

/** Runs `input` (stereo) through the engine in blocks, returning the processed copy. */
inline juce::AudioBuffer<float> render (ReverbEngine& engine, const ParameterSnapshot& s,
                                        const juce::AudioBuffer<float>& input, int blockSize = 512)
{
    juce::AudioBuffer<float> out;
    out.makeCopyOf (input);
    juce::AudioBuffer<float> block (out.getNumChannels(), blockSize);
    for (int start = 0; start < out.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, out.getNumSamples() - start);
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
        engine.setParameters (s);
        engine.process (view);
    }
    return out;
}

/** A unit impulse on both channels at sample 0, followed by silence. */
inline juce::AudioBuffer<float> impulse (int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> b (numChannels, numSamples);
    b.clear();
    for (int c = 0; c < numChannels; ++c)
        b.setSample (c, 0, 1.0f);
    return b;
}

inline juce::AudioBuffer<float> noise (int numSamples, float level, juce::int64 seed = 99)
{
    return corvane::test::noiseBuffer (2, numSamples, seed, level);
}

/** RBJ band-pass (0 dB peak) in double precision, applied twice for steeper skirts. */
inline std::vector<double> bandPass (const std::vector<double>& x, double centreHz, double q, double sampleRate)
{
    const double w = 2.0 * M_PI * centreHz / sampleRate, alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha, b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos (w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> y = x;
    for (int pass = 0; pass < 2; ++pass)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : y)
        {
            const double in = v;
            const double out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    return y;
}

/** Decay time from the Schroeder backward integral: the slope of its level from -5 dB to
    -5 - span dB, fitted by least squares and extended to 60 dB. */
inline double schroederDecaySeconds (const std::vector<double>& response, double sampleRate, double span = 30.0)
{
    std::vector<double> edc (response.size() + 1, 0.0);
    for (size_t i = response.size(); i-- > 0;)
        edc[i] = edc[i + 1] + response[i] * response[i];
    if (edc[0] <= 0.0)
        return 0.0;

    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (size_t i = 0; i < response.size(); ++i)
    {
        const double level = 10.0 * std::log10 (edc[i] / edc[0] + 1e-300);
        if (level > -5.0)
            continue;
        if (level < -5.0 - span)
            break;
        const double t = (double) i / sampleRate;
        sx += t;
        sy += level;
        sxx += t * t;
        sxy += t * level;
        count += 1;
    }
    if (count < 2)
        return 0.0;
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx); // dB per second
    return -60.0 / slope;
}

/** Channel 0 plus channel 1 of a buffer, in double precision. */
inline std::vector<double> monoSum (const juce::AudioBuffer<float>& b)
{
    std::vector<double> out ((size_t) b.getNumSamples());
    for (int n = 0; n < b.getNumSamples(); ++n)
        out[(size_t) n] = (double) b.getSample (0, n) + (b.getNumChannels() > 1 ? (double) b.getSample (1, n) : 0.0);
    return out;
}

/** The largest magnitude from sample `from` on, over every channel. */
inline float peakFrom (const juce::AudioBuffer<float>& b, int from)
{
    float peak = 0.0f;
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int n = std::max (from, 0); n < b.getNumSamples(); ++n)
            peak = std::max (peak, std::abs (b.getSample (c, n)));
    return peak;
}

using corvane::test::allFinite;
} // namespace orvolt::test
