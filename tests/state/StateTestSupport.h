/*
 * Builds state blobs, converts them to and from XML, and looks up a processor's parameters by ID.
 * rawBlob takes plain text instead of an XmlElement, so a test can also wrap text that is not
 * valid XML.
 */
#pragma once

#include "AllProcessors.h"
#include "support/LeastTime.h"
#include "support/StateBlocks.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>

namespace corvane::test
{
/** A blob as copyXmlToBinary lays it out (marker, length, text, NUL), around any bytes. */
inline juce::MemoryBlock rawBlob (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // The result is null when the marker is missing or the text does not parse, so callers check
    // it before use.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

inline juce::RangedAudioParameter* rangedParameter (juce::AudioProcessor& p, const juce::String& id)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
                return ranged;
    // Reached for an unknown ID, and also when the ID belongs to a parameter that is not ranged.
    return nullptr;
}

} // namespace corvane::test
