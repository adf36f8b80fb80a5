#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

/** Parameter factories that give the same kind of parameter the same texts in every plug-in. */
namespace orl::params::formatted
{
/** The shared "bypass" switch, which every plug-in offers the host as its bypass. */
std::unique_ptr<juce::AudioParameterBool> bypass();

/** Float attributes carrying a value-to-text and a text-to-value function. */
juce::AudioParameterFloatAttributes withText (std::function<juce::String (float)> toText,
                                              std::function<float (const juce::String&)> fromText);

/** Reads the number in a typed text after dropping every character but "+-.0123456789". */
float parseNumber (const juce::String& text);

/** "50 %": the value rounded to an integer, halves to even. */
juce::String percentText (float value);

/** "+12.0 dB", "-6.5 dB", and "0.0 dB" below 0.05 in magnitude. */
juce::String decibelText (float value);

std::unique_ptr<juce::AudioParameterFloat> percent (const char* id, const juce::String& name,
                                                    float maxPercent, float defaultPercent);

std::unique_ptr<juce::AudioParameterFloat> decibels (const char* id, const juce::String& name,
                                                     float minDb, float maxDb, float defaultDb);
} // namespace orl::params::formatted
