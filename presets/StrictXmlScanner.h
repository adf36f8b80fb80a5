#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace orl::presets
{
/** A strict, linear check of XML text, run before the dependency's parser sees it.

    The dependency's parser recurses once per element level, loops endlessly on a
    processing instruction that text follows, scans to the end of the text for every
    ampersand without a semicolon, expands a DOCTYPE's entities into elements and opens
    the files a DOCTYPE names, and carries on past its own errors. This scanner follows the
    same grammar and refuses the text at its first problem, so that whatever it accepts is
    parsed without error, in linear time and at a bounded depth.

    It accepts everything a well-formed document holds that the suite can meet: the XML
    declaration, comments, processing instructions (inside elements only before markup),
    CDATA, attributes in either quote, and the predefined and numeric entities. A DOCTYPE
    is accepted but left out of what is parsed; a reference to any other entity is refused. */
class StrictXmlScanner
{
public:
    struct Result
    {
        /** The first problem found, in the parser's own words where it has them. */
        juce::String error;
        /** False, with no error, when the text holds no element (blanks, plain text). */
        bool hasElement = false;
        /** Byte ranges to blank out before parsing (the DOCTYPE). */
        std::vector<std::pair<size_t, size_t>> ignoredRanges;
    };

    static Result scan (const juce::String& text, int maxDepth);

private:
    StrictXmlScanner (const juce::String& text, int maxDepth);

    bool fail (const juce::String& message);
    bool startsWith (const char* ascii) const noexcept;
    bool skipPast (const char* terminator) noexcept;
    juce::String readName();
    bool skipSpace();
    bool document();
    bool element (int depth);
    bool content (int depth);
    bool quotedValue();
    bool entity();
    bool instructionInContent();

    juce::String::CharPointerType start, p;
    int maxDepth;
    Result result;
};
} // namespace orl::presets
