#pragma once

#include "ParameterSnapshot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace wendal
{
/** One short delay line per channel, its read position swept by a sine LFO that each channel
    reads a quarter cycle after the previous one. Processes in place, sample by sample. */
class ChorusEngine
{
public:
    static constexpr double bufferSpanSeconds = 0.012;
    static constexpr double centreDelaySeconds = 0.007;
    static constexpr double excursionSeconds = 0.005;

    void prepare (double newSampleRate, int newNumChannels);
    void reset();
    void setParameters (const ParameterSnapshot& snapshot);
    void process (juce::AudioBuffer<float>& buffer);

    /** Linear-interpolated read of one channel, delaySamples behind the write position. */
    float readInterpolated (int channel, double delaySamples) const;

    int getBufferLength() const noexcept { return bufferLength; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    double sampleRate = 44100.0;
    int numChannels = 0;
    std::vector<std::vector<float>> buffers;
    int bufferLength = 0;
    int writePos = 0;
    double lfoPhase = 0.0;
    ParameterSnapshot settings;
    juce::SmoothedValue<float> rateRamp, depthRamp, mixRamp, gainRamp, wetRamp;
};
} // namespace wendal
