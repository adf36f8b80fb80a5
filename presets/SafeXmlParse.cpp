#include "presets/SafeXmlParse.h"

#include <cstring>
#include <utility>
#include <vector>

namespace orl::presets
{
namespace
{
bool startsWith (juce::String::CharPointerType p, const char* ascii) noexcept
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii),
                                                  (int) std::strlen (ascii)) == 0;
}

/** Skips past the first occurrence of terminator; false when the text ends first. */
bool skipPast (juce::String::CharPointerType& p, const char* terminator) noexcept
{
    const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (found < 0)
        return false;

    p += found + (int) std::strlen (terminator);
    return true;
}

/** The text the dependency's parser is given, and whether its elements nest too deeply. */
struct PreparedText
{
    bool tooDeep = false;
    std::vector<std::pair<size_t, size_t>> cuts; // byte ranges to leave out
};

/** Follows the tokens the dependency's parser recurses on (tags with their quoted values,
    closing tags, comments, CDATA, processing instructions, the DOCTYPE) up to the end of
    the document element. Finds
    - the deepest nesting, stopping once it passes the limit;
    - the DOCTYPE declaration, which is left out: its entities could inject elements past
      the nesting check, or (once opened) other files;
    - processing instructions inside elements, which are left out: the parser skips them,
      but one followed by text sends it into an endless loop. */
PreparedText prepare (const juce::String& text, int limit)
{
    PreparedText result;
    const auto start = text.getCharPointer();
    auto p = start;
    int depth = 0;
    bool rootOpened = false;

    const auto offset = [&start] (juce::String::CharPointerType q)
    {
        return (size_t) (q.getAddress() - start.getAddress());
    };

    const auto skipCommentOrInstruction = [&p] (bool& unterminated)
    {
        if (startsWith (p, "<!--"))
            unterminated = ! skipPast (p, "-->");
        else if (startsWith (p, "<?"))
            unterminated = ! skipPast (p, "?>");
        else
            return false;
        return true;
    };

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        const auto from = p;
        bool unterminated = false;

        if (startsWith (p, "<!--"))
        {
            unterminated = ! skipPast (p, "-->");
        }
        else if (startsWith (p, "<![CDATA["))
        {
            unterminated = ! skipPast (p, "]]>");
        }
        else if (startsWith (p, "<?"))
        {
            unterminated = ! skipPast (p, "?>");
            if (! unterminated && depth > 0)
                result.cuts.emplace_back (offset (from), offset (p));
        }
        else if (startsWith (p, "<!"))
        {
            // A declaration, with any '<' '>' pairs inside it counted as the parser does.
            ++p;
            int open = 1;
            for (; open > 0 && ! p.isEmpty(); ++p)
                open += (*p == '<') ? 1 : (*p == '>' ? -1 : 0);

            unterminated = open > 0;
            if (! unterminated && ! rootOpened && startsWith (from, "<!DOCTYPE"))
                result.cuts.emplace_back (offset (from), offset (p));
        }
        else if (p[1] == '/')
        {
            depth = juce::jmax (0, depth - 1);
            unterminated = ! skipPast (p, ">");
            if (rootOpened && depth == 0)
                break;
        }
        else
        {
            rootOpened = true;
            if (++depth > limit)
            {
                result.tooDeep = true;
                return result;
            }

            // Inside the tag. Quoted values may hold '>' or "/>"; between attributes the
            // parser skips comments and processing instructions.
            ++p;
            bool tagOpen = true;
            while (tagOpen && ! unterminated && ! p.isEmpty())
            {
                const auto c = *p;

                if (c == '"' || c == '\'')
                {
                    ++p;
                    while (! p.isEmpty() && *p != c)
                        ++p;
                    if (! p.isEmpty())
                        ++p;
                }
                else if (skipCommentOrInstruction (unterminated))
                {
                }
                else if (c == '/' && p[1] == '>')
                {
                    --depth;
                    p += 2;
                    tagOpen = false;
                }
                else if (c == '>')
                {
                    ++p;
                    tagOpen = false;
                }
                else
                {
                    ++p;
                }
            }

            if (depth == 0)
                break;
        }

        if (unterminated)
            break;
    }

    return result;
}

juce::String withoutCuts (const juce::String& text, const std::vector<std::pair<size_t, size_t>>& cuts)
{
    const auto* bytes = text.toRawUTF8();
    juce::MemoryOutputStream out;
    size_t position = 0;

    for (const auto& [from, to] : cuts)
    {
        out.write (bytes + position, from - position);
        position = to;
    }

    out.write (bytes + position, text.getNumBytesAsUTF8() - position);
    return juce::String (juce::CharPointer_UTF8 (static_cast<const char*> (out.getData())),
                         juce::CharPointer_UTF8 (static_cast<const char*> (out.getData()) + out.getDataSize()));
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError)
{
    const auto prepared = prepare (text, maxXmlElementDepth);
    if (prepared.tooDeep)
    {
        parseError = "elements nested too deeply";
        return {};
    }

    juce::XmlDocument document (prepared.cuts.empty() ? text : withoutCuts (text, prepared.cuts));
    auto element = document.getDocumentElement();
    parseError = element == nullptr ? document.getLastParseError() : juce::String();
    return element;
}

bool readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return true;

    // Read one byte past the limit so that an oversized file (or a device that never ends)
    // is recognised without reading it all.
    juce::MemoryOutputStream data;
    data.writeFromInputStream (in, maxBytes + 1);
    if ((juce::int64) data.getDataSize() > maxBytes)
        return false;

    text = juce::String::createStringFromData (data.getData(), (int) data.getDataSize());
    return true;
}
} // namespace orl::presets
