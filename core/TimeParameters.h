#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Time parameters with the suite's seconds and milliseconds texts. */
namespace orl::params::formatted
{
/** "5.00 s" below 10 s, "12.5 s" from 10 s up. */
juce::String secondsToText (float value);

/** "7.5 ms" below 10 ms; from 10 ms up JUCE's general format: "25 ms", "123.4 ms". */
juce::String millisecondsToText (float value);

/** minimum..maximum seconds in steps of 0.01, skewed so that `centre` sits mid-travel. */
std::unique_ptr<juce::AudioParameterFloat> seconds (const char* id, const juce::String& name, float minimum,
                                                    float maximum, float centre, float defaultValue);

/** 0..maximum milliseconds in steps of 0.1, skewed so that `centre` sits mid-travel. */
std::unique_ptr<juce::AudioParameterFloat> milliseconds (const char* id, const juce::String& name, float maximum,
                                                         float centre, float defaultValue);
} // namespace orl::params::formatted
