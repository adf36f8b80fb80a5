#pragma once

#include "presets/RegularFileReader.h"
#include "presets/XmlReaderLimits.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace orl::presets
{
/** Parses XML text that the caller has read itself, for every XML file and blob the suite
    reads, in time linear in the text and within the limits of XmlReaderLimits.h. Entity declarations and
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
