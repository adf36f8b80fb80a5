#include "presets/SafeXmlParse.h"

#include "presets/RegularFileReader.h"

#include <expat.h>

#include <limits>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace orl::presets
{
namespace
{
/** The dependency writes every character it cannot put in a file as a character reference,
    including the control characters and the lone surrogates of damaged text, which XML
    does not allow and expat refuses. A control character is carried through the parser as
    one of the 32 noncharacters from U+FDD0 and restored afterwards (restoreControls); what
    has no character at all (a lone surrogate, U+FFFE, U+FFFF) becomes U+FFFD. Linear in the text; returns false when nothing had to change. */
constexpr juce::juce_wchar controlCarrier = 0xfdd0;

bool isXmlCharacter (juce::int64 c) noexcept
{
    return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0x10ffff);
}

bool carryIllegalReferences (const char* text, size_t length, std::string& out)
{
    bool changed = false;
    size_t copiedUpTo = 0;

    for (size_t i = 0; i + 3 < length; ++i)
    {
        if (text[i] != '&' || text[i + 1] != '#')
            continue;

        const bool hex = text[i + 2] == 'x';
        size_t j = i + (hex ? 3 : 2);
        juce::int64 code = 0;
        int digits = 0;
        for (; j < length && digits <= 8; ++j, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[j])
                                   : (text[j] >= '0' && text[j] <= '9' ? text[j] - '0' : -1);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + digit;
        }

        const bool control = code > 0 && code < 32;
        const bool noCharacter = (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff;
        if (digits == 0 || digits > 8 || j >= length || text[j] != ';' || isXmlCharacter (code) || ! (control || noCharacter))
            continue;

        const auto carried = (juce::juce_wchar) (control ? controlCarrier + code : 0xfffd);
        char utf8[4];
        const auto bytes = juce::CharPointer_UTF8::getBytesRequiredFor (carried);
        juce::CharPointer_UTF8 (utf8).write (carried);

        out.append (text + copiedUpTo, i - copiedUpTo);
        out.append (utf8, bytes);
        copiedUpTo = j + 1;
        i = j;
        changed = true;
    }

    if (changed)
        out.append (text + copiedUpTo, length - copiedUpTo);
    return changed;
}

/** Puts the control characters carried through the parser back in place. */
juce::String restoreControls (const juce::String& text)
{
    bool any = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        any = any || (*p >= controlCarrier && *p < controlCarrier + 32);
    if (! any)
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += juce::String::charToString ((juce::juce_wchar) ((*p >= controlCarrier && *p < controlCarrier + 32) ? *p - controlCarrier : *p));
    return result;
}

/** Builds the dependency's XmlElement tree from expat's events. Children are collected per
    open element and linked when it closes, since appending to the dependency's child list
    walks the whole list. */
class ElementBuilder
{
public:
    ElementBuilder (XML_Parser p, bool controlsCarried) : parser (p), carried (controlsCarried) {}

    /** A document refused half way leaves children not yet linked to their parents. */
    ~ElementBuilder()
    {
        for (auto& level : open)
            for (auto* child : level.children)
                delete child;
    }

    ElementBuilder (const ElementBuilder&) = delete;
    ElementBuilder& operator= (const ElementBuilder&) = delete;

    static void XMLCALL onStart (void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<ElementBuilder*> (self)->start (name, attributes);
    }

    static void XMLCALL onEnd (void* self, const XML_Char*)
    {
        static_cast<ElementBuilder*> (self)->end();
    }

    static void XMLCALL onText (void* self, const XML_Char* text, int length)
    {
        static_cast<ElementBuilder*> (self)->characters (text, length);
    }

    static void XMLCALL onEntityDeclaration (void* self, const XML_Char*, int, const XML_Char*, int,
                                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<ElementBuilder*> (self)->stop ("entity declarations are not accepted");
    }

    // A document with an external DTD subset is refused: expat would otherwise drop the
    // references to entities that only that subset could declare.
    static int XMLCALL onNotStandalone (void*) { return XML_STATUS_ERROR; }

    static void XMLCALL onSkippedEntity (void* self, const XML_Char*, int)
    {
        static_cast<ElementBuilder*> (self)->stop ("unknown entity");
    }

    bool startedAnElement() const noexcept { return started; }
    bool finished() const noexcept { return done; }
    const juce::String& ownError() const noexcept { return error; }
    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move (root); }

private:
    struct Open
    {
        juce::XmlElement* element;
        std::vector<juce::XmlElement*> children;
    };

    void stop (const char* message)
    {
        if (error.isEmpty())
            error = message;
        XML_StopParser (parser, XML_FALSE);
    }

    bool countName (const XML_Char* name)
    {
        if (names.size() < (size_t) maxXmlDistinctNames)
        {
            names.emplace (name);
            return true;
        }
        return names.count (name) != 0;
    }

    bool addChild (juce::XmlElement* child)
    {
        if (++elementCount > maxXmlElements)
        {
            delete child;
            stop ("too many elements");
            return false;
        }
        open.back().children.push_back (child);
        return true;
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        if (error.isNotEmpty())
            return;

        flushText();
        started = true;

        if ((int) open.size() >= maxXmlElementDepth)
            return stop ("elements nested too deeply");

        // Attributes that a DTD declares with a default are not part of the document.
        const auto specified = XML_GetSpecifiedAttributeCount (parser);
        attributeCount += specified / 2;
        if (attributeCount > maxXmlAttributes)
            return stop ("too many attributes");

        if (! countName (name))
            return stop ("too many distinct names");
        for (int i = 0; i < specified; i += 2)
            if (! countName (attributes[i]))
                return stop ("too many distinct names");

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
        for (int i = 0; i < specified; i += 2)
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[i])),
                                   decoded (attributes[i + 1], -1));

        auto* raw = element.get();
        if (open.empty())
        {
            root = std::move (element);
            ++elementCount;
        }
        else if (! addChild (element.release()))
        {
            return;
        }

        open.push_back ({ raw, {} });
    }

    void end()
    {
        if (error.isNotEmpty() || open.empty())
            return;

        flushText();
        auto& closing = open.back();
        for (auto it = closing.children.rbegin(); it != closing.children.rend(); ++it)
            closing.element->prependChildElement (*it);
        open.pop_back();

        if (open.empty())
        {
            // What follows the document element is not read, as the dependency's parser
            // does not read it either.
            done = true;
            XML_StopParser (parser, XML_FALSE);
        }
    }

    void characters (const XML_Char* text, int length)
    {
        if (error.isNotEmpty() || open.empty())
            return;

        pendingText.append (text, (size_t) length);
        for (int i = 0; i < length && ! pendingTextMatters; ++i)
            pendingTextMatters = ! juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) text[i]);
    }

    // Text between markup becomes one text element; blank runs are dropped, as the
    // dependency's parser drops them by default.
    void flushText()
    {
        if (pendingTextMatters && ! open.empty())
            addChild (juce::XmlElement::createTextElement (decoded (pendingText.data(), (int) pendingText.size())));

        pendingText.clear();
        pendingTextMatters = false;
    }

    juce::String decoded (const char* utf8, int bytes) const
    {
        const auto text = juce::String::fromUTF8 (utf8, bytes);
        return carried ? restoreControls (text) : text;
    }

    XML_Parser parser;
    bool carried;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<Open> open;
    std::string pendingText;
    bool pendingTextMatters = false;
    std::unordered_set<std::string> names;
    int elementCount = 0;
    juce::int64 attributeCount = 0;
    bool started = false, done = false;
    juce::String error;
};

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
    while (length > 0 && (*bytes == ' ' || *bytes == '\t' || *bytes == '\r' || *bytes == '\n'))
    {
        ++bytes;
        --length;
    }

    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter> parser (XML_ParserCreate ("UTF-8"));
    if (parser == nullptr)
    {
        parseError = "out of memory";
        return {};
    }

    std::string carriedText;
    const bool carried = carryIllegalReferences (bytes, length, carriedText);
    if (carried)
    {
        bytes = carriedText.data();
        length = carriedText.size();
    }

    ElementBuilder builder (parser.get(), carried);
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), ElementBuilder::onStart, ElementBuilder::onEnd);
    XML_SetCharacterDataHandler (parser.get(), ElementBuilder::onText);
    XML_SetEntityDeclHandler (parser.get(), ElementBuilder::onEntityDeclaration);
    XML_SetSkippedEntityHandler (parser.get(), ElementBuilder::onSkippedEntity);
    XML_SetNotStandaloneHandler (parser.get(), ElementBuilder::onNotStandalone);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = length > (size_t) std::numeric_limits<int>::max()
                            ? XML_STATUS_ERROR
                            : XML_Parse (parser.get(), bytes, (int) length, XML_TRUE);

    if (builder.ownError().isNotEmpty())
    {
        parseError = builder.ownError();
        return {};
    }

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
        const bool noMarkup = ! builder.startedAnElement() && (code == XML_ERROR_NO_ELEMENTS || notMarkup);
        if (! noMarkup)
            parseError = XML_ErrorString (code);
    }

    return {};
}

bool readTextFileLimited (const juce::File& file, juce::int64 maxBytes, juce::String& text)
{
    text.clear();
    juce::MemoryBlock data;
    const auto result = readRegularFile (file, maxBytes, data);
    if (result == ReadResult::tooLarge)
        return false;

    if (result == ReadResult::ok)
        text = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    return true;
}
} // namespace orl::presets
