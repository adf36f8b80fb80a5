#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orl::presets
{
/** Deepest element nesting the suite's XML reader accepts. The dependency's parser recurses
    once per level, so a file of a few hundred kilobytes of nested tags would otherwise
    exhaust the stack; no file the suite writes comes anywhere near this. */
constexpr int maxXmlElementDepth = 256;

/** Parses XML text that the caller has read itself, for every XML file the suite reads.
    The text is checked first (StrictXmlScanner) and refused at its first problem, so the
    dependency's parser only ever sees text it reads in linear time, without error and at
    a bounded depth; a DOCTYPE is ignored, so nothing it names is opened and none of its
    entities is defined. Returns null when no document element results; parseError then
    holds the error text, which is empty when the text holds no element at all (blanks or
    plain text, for instance). */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError);

/** Reads a file as text (UTF-8, or UTF-16 with a byte-order mark), never more than
    maxBytes + 1 bytes whatever size the file claims. Returns false when more than maxBytes
    were available; text is empty when the file cannot be opened. */
bool readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text);
} // namespace orl::presets
