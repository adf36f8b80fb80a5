/*
 * Builds a ValueTree from an XML element and, recursively, its children. Attributes become
 * properties, and those marked as base64 first pass decodeBase64Checked().
 */
#include "presets/ValueTreeFromXml.h"

#include <limits>

namespace orl::presets
{
bool decodeBase64Checked (const juce::String& text, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    const auto dot = text.indexOfChar ('.');
    if (dot <= 0)
        return false;

    const auto count = text.substring (0, dot);
    // Digits only, so a minus sign is refused, and 12 of them cannot overflow the 64-bit value
    // read below.
    if (! count.containsOnly ("0123456789") || count.length() > 12)
        return false;

    const auto numBytes = count.getLargeIntValue();
    if (numBytes > maxBytes)
        return false;

    // The decoder takes 6 bits from every character from '+' to 'z' and skips the rest.
    juce::int64 numSymbols = 0;
    for (auto p = text.getCharPointer() + (dot + 1); ! p.isEmpty(); ++p)
        if (*p >= '+' && *p <= 'z')
            ++numSymbols;

    // Four symbols carry 4 * 6 / 8 = 3 bytes, so a stated count of 3 passes and 4 is refused
    // before the decoder allocates.
    if (numBytes > numSymbols * 6 / 8)
        return false;

    return data.fromBase64Encoding (text) && data.getSize() == (size_t) numBytes;
}

juce::ValueTree valueTreeFromXml (const juce::XmlElement& xml)
{
    if (xml.isTextElement())
        return {};

    juce::ValueTree tree (xml.getTagName());
    for (int i = 0; i < xml.getNumAttributes(); ++i)
    {
        const auto name = xml.getAttributeName (i);
        const auto value = xml.getAttributeValue (i);

        if (name.startsWith ("base64:"))
        {
            juce::MemoryBlock block;
            // A bare "base64:" would leave an empty property name, so it is dropped.
            if (name.length() > 7 && decodeBase64Checked (value, std::numeric_limits<int>::max(), block))
                tree.setProperty (name.substring (7), juce::var (block), nullptr);
            continue;
        }

        tree.setProperty (name, value, nullptr);
    }

    // Text elements come back as invalid trees and are left out.
    for (const auto* child : xml.getChildIterator())
        if (auto childTree = valueTreeFromXml (*child); childTree.isValid())
            tree.appendChild (childTree, nullptr);

    return tree;
}
} // namespace orl::presets
