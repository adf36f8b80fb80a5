#pragma once

#include "presets/RegularFileReader.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace orl::presets
{
// Limits of the suite's XML reader. The suite's own files hold a few dozen elements, fewer
// than a hundred distinct names and a nesting depth of three or four (a state blob, or a
// preset with its extra state and embedded resources); these sit orders of magnitude above
// that and keep a crafted file from taking the reader's time or memory.

/** Deepest element nesting; the tree walks that follow recurse once per level. */
constexpr int maxXmlElementDepth = 256;
/** Elements in one document, text elements included. */
constexpr int maxXmlElements = 100000;
/** Attributes in one document. */
constexpr int maxXmlAttributes = 100000;
/** Distinct element and attribute names in one document: every name becomes an entry in
    the dependency's global string pool, whose insertion is linear in its size. It also
    bounds the attributes of one element, which the dependency stores as a list. */
constexpr int maxXmlDistinctNames = 1024;

/** Parses XML text that the caller has read itself, for every XML file and blob the suite
    reads, in time linear in the text and within the limits above. Entity declarations and
    external DTD subsets are refused and nothing named in the document is ever opened; a
    DOCTYPE is otherwise ignored, and so is whatever follows the document
    element. Returns null when no document element results; parseError then holds the
    error text, which is empty when the text holds no element at all (blanks, comments or
    text that does not start with markup, for instance). */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError);

/** Reads a regular file as text (UTF-8, or UTF-16 with a byte-order mark), never more than
    maxBytes + 1 bytes whatever size the file claims; text is set only when the result is ok. */
ReadResult readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text);
} // namespace orl::presets
