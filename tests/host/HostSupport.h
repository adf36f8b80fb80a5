#pragma once

#include "support/BufferChecks.h"
#include "support/NoiseBuffer.h"
#include "support/TestPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Helpers for tests that drive the built .vst3 modules through JUCE's VST3 hosting. */
namespace corvane::host
{
/** The built bundle ("Corvane <name>.vst3") of a plug-in target such as "Wendal"; a
    nonexistent file when the build has no such plug-in. */
juce::File bundleFor (const juce::String& pluginName);

/** The description the VST3 format reports for the bundle (empty name when none). */
juce::PluginDescription describe (const juce::String& pluginName);

/** Loads a fresh instance through the VST3 format, with the default stereo layout. */
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& pluginName,
                                                       double sampleRate = 48000.0, int blockSize = 512);

using corvane::test::TestPlayHead;

/** The host-visible parameter of a plug-in parameter ID (the wrapper hashes the IDs). */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id);

/** Sets a parameter's normalised value as host automation does. */
void setParameter (juce::AudioPluginInstance& instance, const juce::String& id, float normalised);

/** Sets a parameter in the plug-in's real units, through the host's text-to-value path. */
void setParameterText (juce::AudioPluginInstance& instance, const juce::String& id, const juce::String& text);

/** Reproducible white noise at the given peak level. */
using corvane::test::fillNoise;

/** Runs `buffer` through the instance in blocks of blockSize (the last one may be shorter),
    advancing the play head if one is given. */
void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, int blockSize,
                      TestPlayHead* playHead = nullptr);

using corvane::test::allFinite;
bool hasDenormals (const juce::AudioBuffer<float>& buffer);
bool isSilent (const juce::AudioBuffer<float>& buffer);

juce::MemoryBlock saveState (juce::AudioPluginInstance& instance);
void restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state);

/** The plug-in's own state bytes inside a host's VST3 state. */
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

/** The "ORLState" document the plug-in wrote into a host state. */
std::unique_ptr<juce::XmlElement> orlStateOf (const juce::MemoryBlock& hostState);

/** Normalised values of every parameter, in host order. */
std::vector<float> parameterValues (juce::AudioPluginInstance& instance);
} // namespace corvane::host
