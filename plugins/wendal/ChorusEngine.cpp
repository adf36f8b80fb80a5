/*
 * Mixes the input with a copy of itself delayed by a swept few milliseconds, which gives chorus at
 * partial mix and vibrato at full mix. prepare() sizes the delay lines and ends in reset(), which
 * jumps the ramps to the stored settings, so settings given beforehand apply without a glide.
 * After that setParameters() only moves the ramp targets, and process() steps the ramps, the LFO
 * and the write position once per sample, shared by the channels.
 */
#include "ChorusEngine.h"

#include <cmath>

namespace wendal
{
void ChorusEngine::prepare (double newSampleRate, int newNumChannels)
{
    sampleRate = newSampleRate;
    numChannels = juce::jmax (0, newNumChannels);
    // At 44100 Hz the span is 529.2 samples, so the length is 530 + 4 = 534. The longest delay, 7
    // + 5 ms, is also 529.2 samples; the spare ones keep it and its interpolation neighbour inside
    // the line.
    bufferLength = (int) std::ceil (sampleRate * bufferSpanSeconds) + 4;
    buffers.assign ((size_t) numChannels, std::vector<float> ((size_t) bufferLength, 0.0f));

    rateRamp.reset (sampleRate, 0.02);
    mixRamp.reset (sampleRate, 0.02);
    gainRamp.reset (sampleRate, 0.02);
    wetRamp.reset (sampleRate, 0.02);
    depthRamp.reset (sampleRate, 0.05);
    reset();
}

void ChorusEngine::reset()
{
    for (auto& b : buffers)
        std::fill (b.begin(), b.end(), 0.0f);

    rateRamp.setCurrentAndTargetValue (settings.rateHz);
    depthRamp.setCurrentAndTargetValue (settings.depth);
    mixRamp.setCurrentAndTargetValue (settings.mix);
    gainRamp.setCurrentAndTargetValue (settings.gain);
    wetRamp.setCurrentAndTargetValue (settings.bypass ? 0.0f : 1.0f);
    writePos = 0;
    lfoPhase = 0.0;
}

void ChorusEngine::setParameters (const ParameterSnapshot& snapshot)
{
    settings = snapshot;
    rateRamp.setTargetValue (snapshot.rateHz);
    depthRamp.setTargetValue (snapshot.depth);
    mixRamp.setTargetValue (snapshot.mix);
    gainRamp.setTargetValue (snapshot.gain);
    wetRamp.setTargetValue (snapshot.bypass ? 0.0f : 1.0f);
}

float ChorusEngine::readInterpolated (int channel, double delaySamples) const
{
    const auto& b = buffers[(size_t) channel];
    double p = (double) writePos - delaySamples;
    // With a length of 534, a write position of 10 and a delay of 88.2, p goes from -78.2 to
    // 455.8, which reads 0.8 of the way from sample 455 to 456.
    while (p < 0.0)
        p += (double) bufferLength;

    auto i = (int) p;
    // A position a hair below bufferLength can round up to it; it is the same place as 0.
    if (i >= bufferLength)
    {
        i -= bufferLength;
        p -= (double) bufferLength;
    }
    const auto frac = (float) (p - (double) i);
    const auto next = i + 1 < bufferLength ? i + 1 : 0;
    return b[(size_t) i] + (b[(size_t) next] - b[(size_t) i]) * frac;
}

void ChorusEngine::process (juce::AudioBuffer<float>& buffer)
{
    if (bufferLength <= 0)
        return; // not prepared: leave the audio untouched

    const auto numSamples = buffer.getNumSamples();
    const auto channels = juce::jmin (numChannels, buffer.getNumChannels());
    const auto excursion = excursionSeconds * sampleRate;
    const auto centre = centreDelaySeconds * sampleRate;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto d = depthRamp.getNextValue();
        const auto m = mixRamp.getNextValue();
        const auto g = gainRamp.getNextValue();
        const auto w = wetRamp.getNextValue();
        const auto r = rateRamp.getNextValue();
        const auto inc = (double) r / sampleRate;

        for (int c = 0; c < channels; ++c)
        {
            auto* data = buffer.getWritePointer (c);
            const auto s = data[n];
            // Stored before the read, and from the dry input, so the line carries no feedback.
            buffers[(size_t) c][(size_t) writePos] = s;

            const auto lfo = std::sin (juce::MathConstants<double>::twoPi * (0.25 * c + lfoPhase));
            const auto delay = lfo * (double) d * excursion + centre;
            const auto y = readInterpolated (c, delay);
            // The last factor fades between input and processed sound. With s = 0.5, y = 0.1, m =
            // 0.5 and g = 1 the processed value is 0.3; w = 0 gives back 0.5, so bypass skips the
            // gain too.
            data[n] = (((y * m + (1.0f - m) * s) * g) - s) * w + s;
        }

        lfoPhase += inc;
        if (lfoPhase >= 1.0)
            lfoPhase -= 1.0;

        if (++writePos == bufferLength)
            writePos = 0;
    }
}
} // namespace wendal
