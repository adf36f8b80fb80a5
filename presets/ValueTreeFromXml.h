#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orl::presets
{
/** The tree that juce::ValueTree::fromXml builds, for XML that comes from outside (a state
    blob, a preset's extra state and embedded resources). The dependency decodes every
    attribute whose name starts with "base64:" into a block of the size the text states,
    unchecked: a negative or huge count throws or allocates gigabytes. Such an attribute is
    kept only when its characters can hold the bytes it states, and dropped otherwise. */
juce::ValueTree valueTreeFromXml (const juce::XmlElement& xml);

/** Decodes the dependency's base64 form ("<byte count>.<characters>") when the count is a
    plain decimal number that the characters can hold and at most maxBytes; false otherwise,
    without allocating what the count says. */
bool decodeBase64Checked (const juce::String& text, juce::int64 maxBytes, juce::MemoryBlock& data);
} // namespace orl::presets
