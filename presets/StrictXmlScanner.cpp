/*
 * Walks XML text once with a single cursor, p, and stops at the first problem without building
 * anything. scan() runs document(), which skips the prolog, records the DOCTYPE's byte range and
 * enters element(); element() and content() then call each other for nested tags. Each step
 * expects p on the first character of its construct and leaves it just past the end on success. A
 * failed step returns false, and its callers pass that straight up, so p has no meaning after a
 * failure.
 */
#include "presets/StrictXmlScanner.h"

#include <cstring>

namespace orl::presets
{
namespace
{
/** The parser's characters of tag and attribute names. */
bool isNameChar (juce::juce_wchar c) noexcept
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    // The table has five words of 32 bits, so codes below 160 are looked up: 'A' (65) is bit 1 of
    // word 2. Higher codes go to the general test below.
    if ((int) c < (int) juce::numElementsInArray (legalChars) * 32)
        return (legalChars[c >> 5] & (juce::uint32) (1 << (c & 31))) != 0;

    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Zero is refused because it would end a string early, and the surrogate range because those codes
// are not characters on their own.
bool isValidCodePoint (juce::int64 c) noexcept
{
    return c >= 1 && c <= 0x10ffff && ! (c >= 0xd800 && c <= 0xdfff);
}
} // namespace

StrictXmlScanner::StrictXmlScanner (const juce::String& text, int depthLimit)
    : start (text.getCharPointer()), p (text.getCharPointer()), maxDepth (depthLimit)
{
}

// The scanner keeps raw pointers into text, which is sound because it lives only for this call;
// the result is copied out.
StrictXmlScanner::Result StrictXmlScanner::scan (const juce::String& text, int maxDepth)
{
    StrictXmlScanner scanner (text, maxDepth);
    if (text.isEmpty())
        scanner.fail ("not enough input");
    else
        scanner.document();
    return scanner.result;
}

// Always returns false so that callers can report and leave in one statement. The first message is
// kept, as it names the cause.
bool StrictXmlScanner::fail (const juce::String& message)
{
    if (result.error.isEmpty())
        result.error = message;
    return false;
}

bool StrictXmlScanner::startsWith (const char* ascii) const noexcept
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
}

// On failure p does not move. The search counts characters, and the terminators are ASCII, so
// their byte length is also their character count.
bool StrictXmlScanner::skipPast (const char* terminator) noexcept
{
    const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (found < 0)
        return false;

    p += found + (int) std::strlen (terminator);
    return true;
}

juce::String StrictXmlScanner::readName()
{
    const auto nameStart = p;
    while (isNameChar (*p))
        ++p;
    return juce::String (nameStart, p);
}

// White space, comments and processing instructions, as the parser skips them between tokens.
bool StrictXmlScanner::skipSpace()
{
    for (;;)
    {
        p.incrementToEndOfWhitespace();

        if (startsWith ("<!--"))
        {
            p += 4;
            if (! skipPast ("-->"))
                return fail ("unterminated comment");
        }
        else if (startsWith ("<?"))
        {
            p += 2;
            if (! skipPast ("?>"))
                return fail ("unterminated processing instruction");
        }
        else
        {
            return true;
        }
    }
}

bool StrictXmlScanner::document()
{
    if (! skipSpace())
        return false;

    if (startsWith ("<!DOCTYPE"))
    {
        // Counted the way the parser counts it, then left out of what it parses.
        const auto from = p;
        // Steps over "<!DOCTYPE", whose own '<' is the 1 that open starts with. For "<!DOCTYPE a
        // [<!ENTITY b 'c'>]>" open goes 1, 2, 1, 0, and the last ++p leaves the cursor just past
        // the closing '>'.
        p += 9;
        for (int open = 1; open > 0; ++p)
        {
            if (p.isEmpty())
                return fail ("malformed DTD");
            open += (*p == '<') ? 1 : (*p == '>' ? -1 : 0);
        }

        // The offsets are in bytes from the start of the text, not in characters, and the end is
        // exclusive.
        result.ignoredRanges.emplace_back ((size_t) (from.getAddress() - start.getAddress()),
                                           (size_t) (p.getAddress() - start.getAddress()));
        if (! skipSpace())
            return false;
    }

    if (*p != '<')
        return true; // no element: nothing for the parser to build

    if (! element (1))
        return false;

    result.hasElement = true;
    return true; // the parser reads nothing after the document element
}

bool StrictXmlScanner::element (int depth)
{
    // This test is what bounds the recursion: content() passes depth + 1 for each child, and the
    // document element has depth 1.
    if (depth > maxDepth)
        return fail ("elements nested too deeply");

    ++p; // '<'
    auto tagName = readName();
    if (tagName.isEmpty())
    {
        // Blanks or comments may stand between '<' and the name, so "< a>" is read as the tag a.
        if (! skipSpace())
            return false;
        tagName = readName();
        if (tagName.isEmpty())
            return fail ("tag name missing");
    }

    for (;;)
    {
        if (! skipSpace())
            return false;

        const auto c = *p;
        if (c == 0)
            return fail ("unmatched tags");

        if (c == '/' && p[1] == '>')
        {
            p += 2;
            return true;
        }

        if (c == '>')
        {
            ++p;
            return content (depth);
        }

        if (! isNameChar (c))
            return fail ("illegal character found in " + tagName + ": '" + juce::String::charToString (c) + "'");

        const auto attributeName = readName();
        if (! skipSpace())
            return false;
        if (*p != '=')
            return fail ("expected '=' after attribute '" + attributeName + "'");
        ++p;
        if (! skipSpace())
            return false;
        if (*p != '"' && *p != '\'')
            return fail ("unquoted value of attribute '" + attributeName + "'");
        // quotedValue() needs p on the opening quote, which the test above has just established.
        if (! quotedValue())
            return false;
    }
}

bool StrictXmlScanner::content (int depth)
{
    for (;;)
    {
        // p may stand on text, a reference or markup here; each branch below either moves it
        // forward or returns, so the loop ends.
        const auto c = *p;

        if (c == 0)
            return fail ("unmatched tags");

        if (c == '&')
        {
            if (! entity())
                return false;
        }
        else if (c != '<')
        {
            ++p;
        }
        else if (p[1] == '/')
        {
            // The parser takes any closing tag as this element's end.
            if (! skipPast (">"))
                return fail ("unmatched tags");
            return true;
        }
        else if (startsWith ("<!--"))
        {
            p += 4;
            if (! skipPast ("-->"))
                return fail ("unterminated comment");
        }
        else if (startsWith ("<![CDATA["))
        {
            p += 9;
            if (! skipPast ("]]>"))
                return fail ("unterminated CDATA section");
        }
        else if (startsWith ("<?"))
        {
            if (! instructionInContent())
                return false;
        }
        else if (! element (depth + 1))
        {
            return false;
        }
    }
}

// The parser skips a processing instruction between child elements, but when text follows
// one it rewinds to the instruction and never moves on.
bool StrictXmlScanner::instructionInContent()
{
    p += 2;
    if (! skipPast ("?>"))
        return fail ("unterminated processing instruction");

    const auto after = p;
    if (! skipSpace())
        return false;

    // The look-ahead also passes later comments and instructions. The end of the text counts as
    // acceptable here because content() then reports the unclosed element itself.
    const bool markupFollows = *p == '<' || *p == 0;
    // Goes back to just after the instruction, so that content() checks whatever the look-ahead
    // passed over.
    p = after;
    return markupFollows ? true : fail ("processing instruction followed by text");
}

bool StrictXmlScanner::quotedValue()
{
    // Only the same kind of quote ends the value, so "it's" in double quotes is read whole.
    const auto quote = *p;
    ++p;

    for (;;)
    {
        const auto c = *p;
        if (c == 0)
            return fail ("unmatched quotes");

        if (c == quote)
        {
            ++p;
            return true;
        }

        if (c == '&')
        {
            if (! entity())
                return false;
        }
        else
        {
            ++p;
        }
    }
}

bool StrictXmlScanner::entity()
{
    ++p; // '&'

    for (const auto* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const auto length = (int) std::strlen (named);
        // Case is ignored, so "&AMP;" passes like "&amp;". The semicolon is part of each name, so
        // "&amp" without one does not match.
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (named), length) == 0)
        {
            p += length;
            return true;
        }
    }

    if (*p != '#')
        return fail ("unknown entity");

    ++p;
    const bool hex = *p == 'x' || *p == 'X';
    if (hex)
        ++p;

    juce::int64 code = 0;
    int digits = 0;
    for (; *p != ';'; ++p)
    {
        const auto value = hex ? juce::CharacterFunctions::getHexDigitValue (*p)
                               : ((*p >= '0' && *p <= '9') ? (int) (*p - '0') : -1);
        // The end of the text is no digit either, so a missing semicolon fails here instead of
        // running on. The digit limits, 8 hexadecimal or 12 decimal, keep code far inside 64 bits.
        if (value < 0 || ++digits > (hex ? 8 : 12))
            return fail ("illegal escape sequence");
        code = code * (hex ? 16 : 10) + value;
    }

    // "&#x41;" arrives with two digits and code 65 and passes; "&#;" has no digits and "&#0;" no
    // valid code, so both fail.
    if (digits == 0 || ! isValidCodePoint (code))
        return fail ("illegal escape sequence");

    ++p; // ';'
    return true;
}
} // namespace orl::presets
