/*
 * Turns XML text into a JUCE element tree with expat, and reads a size-limited file into the text
 * such a parse takes. The parser runs once over the whole text and the builder attached to it
 * collects the elements. The outcome is then judged in a fixed order: the builder's own error, a
 * finished root, and last expat's error code.
 */
#include "presets/SafeXmlParse.h"

#include "presets/XmlCharacterReferences.h"
#include "presets/XmlElementBuilder.h"

#include <limits>
#include <type_traits>

namespace orl::presets
{
namespace
{
struct ParserDeleter
{
    void operator() (XML_Parser p) const noexcept { XML_ParserFree (p); }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError)
{
    parseError.clear();
    if (text.isEmpty())
    {
        parseError = "not enough input";
        return {};
    }

    // The text is already decoded, so the encoding is fixed whatever the declaration says.
    // Leading blanks are skipped: the XML declaration must otherwise come first.
    const auto* bytes = text.toRawUTF8();
    auto length = text.getNumBytesAsUTF8();
    // Text of blanks alone ends here with length 0 and gets an empty error later, unlike empty
    // text.
    while (length > 0 && (*bytes == ' ' || *bytes == '\t' || *bytes == '\r' || *bytes == '\n'))
    {
        ++bytes;
        --length;
    }

    // XML_Parser is itself a pointer type, so the pointee is what unique_ptr needs.
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
    {
        parseError = "out of memory";
        return {};
    }

    // Declared outside the branch because bytes may point into it until parsing ends.
    std::string carriedText;
    const bool carried = carryIllegalReferences (bytes, length, carriedText);
    if (carried)
    {
        bytes = carriedText.data();
        length = carriedText.size();
    }

    XmlElementBuilder builder (parser.get(), carried);

    // Tested after the rewriting, since XML_Parse takes this final length as an int.
    if (length > (size_t) std::numeric_limits<int>::max())
    {
        parseError = "document too large";
        return {};
    }

    const auto status = XML_Parse (parser.get(), bytes, (int) length, XML_TRUE);

    if (builder.ownError().isNotEmpty())
    {
        parseError = builder.ownError();
        return {};
    }

    // The status is not consulted yet, so "<a/>junk" still yields its root.
    if (builder.finished())
        return builder.takeRoot();

    if (status == XML_STATUS_ERROR || ! builder.startedAnElement())
    {
        const auto code = XML_GetErrorCode (parser.get());
        const auto offset = XML_GetCurrentByteIndex (parser.get());

        // No element began: blanks and comments only, or text that does not start with
        // markup at all (its very first byte is refused).
        const bool notMarkup = (code == XML_ERROR_INVALID_TOKEN || code == XML_ERROR_SYNTAX || code == XML_ERROR_PARTIAL_CHAR)
            && offset == 0 && length > 0 && bytes[0] != '<';
        // "hello" fails at offset 0 and leaves parseError empty; "<a" starts with markup and gets
        // expat's message.
        const bool noMarkup = ! builder.startedAnElement() && (code == XML_ERROR_NO_ELEMENTS || notMarkup);
        if (! noMarkup)
        {
            const auto* message = XML_ErrorString (code);
            parseError = message != nullptr ? juce::String (message) : juce::String ("not well-formed");
        }
    }

    return {};
}

ReadResult readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();
    juce::MemoryBlock data;
    const auto result = readRegularFile (file, maxBytes, data);
    if (result == ReadResult::ok)
        text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return result;
}
} // namespace orl::presets
