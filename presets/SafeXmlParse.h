#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace orl::presets
{
/** Deepest element nesting the suite's XML reader accepts. The dependency's parser recurses
    once per level, so a file of a few hundred kilobytes of nested tags would otherwise
    exhaust the stack; no file the suite writes comes anywhere near this. */
constexpr int maxXmlElementDepth = 256;

/** Parses XML text that the caller has read itself. Nothing but the text is ever read: a
    DOCTYPE is ignored, so its entities are never defined and no file it names is opened.
    Processing instructions inside elements are ignored too (the dependency's parser loops
    endlessly on one that text follows), and elements nested deeper than
    maxXmlElementDepth are refused. Returns null when no document element results;
    parseError then holds the parser's error text, which is empty when the parser reported
    none (blank text, for instance). */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError);

/** Reads a file as text (UTF-8, or UTF-16 with a byte-order mark), never more than
    maxBytes + 1 bytes whatever size the file claims. Returns false when more than maxBytes
    were available; text is empty when the file cannot be opened. */
bool readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text);
} // namespace orl::presets
