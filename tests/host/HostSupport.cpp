/*
 * Locates, loads and drives built plug-in modules for the tests. Loading goes from name to bundle
 * to description to instance, and an unknown name passes down that chain as an empty file, an
 * empty description and finally a null pointer. Audio is processed in place in the caller's
 * buffer. State is unwrapped in two stages, the host's XML first and the plug-in's own XML inside
 * it.
 */
#include "HostSupport.h"

#include <cmath>
#include <map>

namespace corvane::host
{
namespace
{
const std::map<juce::String, juce::String>& builtModules()
{
    // The included fragment supplies the initialiser pairs, each a plug-in name and the path of
    // its module binary.
    static const std::map<juce::String, juce::String> modules {
#include "BuiltBundles.inc"
    };
    return modules;
}

juce::VST3PluginFormat& format()
{
    // Built on first use and then shared by every scan and load.
    static juce::VST3PluginFormat vst3;
    return vst3;
}
} // namespace

juce::File bundleFor (const juce::String& pluginName)
{
    const auto& modules = builtModules();
    const auto it = modules.find (pluginName);
    if (it == modules.end())
        return {};
    // <bundle>.vst3/Contents/x86_64-linux/<name>.so
    return juce::File (it->second).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::PluginDescription describe (const juce::String& pluginName)
{
    const auto bundle = bundleFor (pluginName);
    if (! bundle.exists())
        return {};
    juce::OwnedArray<juce::PluginDescription> found;
    format().findAllTypesForFile (found, bundle.getFullPathName());
    // Copied out because the array deletes its descriptions on return. Only the first type found
    // in the module counts.
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& pluginName, double sampleRate,
                                                       int blockSize)
{
    const auto description = describe (pluginName);
    // An empty name is how describe() reports a missing bundle or a scan that found nothing.
    if (description.name.isEmpty())
        return {};
    juce::String error;
    auto instance = format().createInstanceFromDescription (description, sampleRate, blockSize, error);
    jassert (instance != nullptr || error.isNotEmpty());
    return instance;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    // Clearing the sign bit keeps the number non-negative before it becomes decimal text: a hash
    // of -1 would give "2147483647".
    const auto hostId = juce::String (id.hashCode() & 0x7fffffff);
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == hostId)
                return p;
    return nullptr;
}

void setParameter (juce::AudioPluginInstance& instance, const juce::String& id, float normalised)
{
    // An ID with no match changes nothing and raises no error.
    if (auto* p = findParameter (instance, id))
        p->setValueNotifyingHost (normalised);
}

void setParameterText (juce::AudioPluginInstance& instance, const juce::String& id, const juce::String& text)
{
    if (auto* p = findParameter (instance, id))
        p->setValueNotifyingHost (p->getValueForText (text));
}

void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, int blockSize,
                      TestPlayHead* playHead)
{
    juce::MidiBuffer midi;
    // Without a play head the instance keeps whichever one it was given before. The pointer stays
    // set after this call returns.
    if (playHead != nullptr)
        instance.setPlayHead (playHead);
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        // For example, 1000 samples in blocks of 512 run as 512 and then 488. blockSize must be
        // positive or the loop would not move forward.
        const auto n = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // The view refers to the buffer's own memory, so the output replaces the input.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
        instance.processBlock (view, midi);
        // Advanced after the block, so the plug-in sees the position of the block's first sample.
        if (playHead != nullptr)
            playHead->advance (n);
    }
}

bool hasDenormals (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (std::fpclassify (buffer.getSample (c, n)) == FP_SUBNORMAL)
                return true;
    return false;
}

bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    // The comparison is exact: -0.0 counts as silence, while NaN or the smallest denormal does
    // not.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (buffer.getSample (c, n) != 0.0f)
                return false;
    return true;
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

void restoreState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), (int) state.getSize());
}

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    // A block that is not JUCE's binary XML, or has no such child, leaves the result empty.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            bytes.fromBase64Encoding (component->getAllSubText());
    return bytes;
}

std::unique_ptr<juce::XmlElement> orlStateOf (const juce::MemoryBlock& hostState)
{
    const auto bytes = componentStateOf (hostState);
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
}

std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    // Kept in the instance's own order, so two results can be compared index by index.
    for (auto* p : instance.getParameters())
        values.push_back (p->getValue());
    return values;
}
} // namespace corvane::host
