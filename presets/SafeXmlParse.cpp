#include "presets/SafeXmlParse.h"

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

/** The deepest element nesting in the text, following the tokens the dependency's parser
    recurses on (tags and their quoted attribute values, closing tags, comments, CDATA,
    processing instructions and the DOCTYPE). Stops counting once the limit is passed. */
int maxNestingDepth (const juce::String& text, int limit) noexcept
{
    auto p = text.getCharPointer();
    int depth = 0, deepest = 0;

    while (! p.isEmpty() && deepest <= limit)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->")) break;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>")) break;
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, "?>")) break;
        }
        else if (startsWith (p, "<!"))
        {
            // A declaration such as the DOCTYPE, with any '<' '>' pairs inside it.
            ++p;
            for (int open = 1; open > 0 && ! p.isEmpty(); ++p)
                open += (*p == '<') ? 1 : (*p == '>' ? -1 : 0);
        }
        else if (p[1] == '/')
        {
            depth = juce::jmax (0, depth - 1);
            if (! skipPast (p, ">")) break;
        }
        else
        {
            deepest = juce::jmax (deepest, ++depth);
            ++p;

            // Inside the tag: quoted values may hold '>' or "/>".
            while (! p.isEmpty())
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
                else if (c == '/' && p[1] == '>')
                {
                    --depth;
                    p += 2;
                    break;
                }
                else if (c == '>')
                {
                    ++p;
                    break;
                }
                else
                {
                    ++p;
                }
            }
        }
    }

    return deepest;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError)
{
    if (maxNestingDepth (text, maxXmlElementDepth) > maxXmlElementDepth)
    {
        parseError = "elements nested too deeply";
        return {};
    }

    juce::XmlDocument document (text);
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
