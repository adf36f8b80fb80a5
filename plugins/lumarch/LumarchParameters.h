#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumarch
{
/** "5.0 ms" below 10 ms, "450 ms" / "123.4 ms" up to 1 s, "1.50 s" from 1000 ms. */
juce::String delayTimeToText (float milliseconds);

/** A typed time in ms; a text ending in "s" (but not "ms") is read as seconds. */
float textToDelayTime (const juce::String& text);

/** mode, time, sync, division, feedback, tone, age, wander, width, mix, output, pingpong, bypass. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
} // namespace lumarch
