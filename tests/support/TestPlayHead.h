#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace corvane::test
{
/** A host's play head whose answer the test sets: no position at all, or one with or without a
    tempo, playing or stopped. By default it is a running 4/4 transport at 120 BPM whose musical
    position follows timeInSamples; advance moves a playing transport on by a block. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    /** Where the musical position (in quarter notes) comes from. */
    enum class Position
    {
        fromTime, // timeInSamples at bpm, as a host's transport gives it (none without a tempo)
        fixed,    // ppqPosition as it is set
        none
    };

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        if (hasTempo)
            info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        if (position == Position::fixed)
            info.setPpqPosition (ppqPosition);
        else if (position == Position::fromTime && hasTempo)
            info.setPpqPosition ((double) timeInSamples / sampleRate * bpm / 60.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }

    void advance (int numSamples)
    {
        if (playing)
            timeInSamples += numSamples;
    }

    bool present = true; // false: getPosition gives nothing
    bool hasTempo = true;
    double bpm = 120.0;
    bool playing = true;
    double sampleRate = 48000.0;
    juce::int64 timeInSamples = 0;
    Position position = Position::fromTime;
    double ppqPosition = 0.0;
};
} // namespace corvane::test
