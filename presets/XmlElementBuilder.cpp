/*
 * Turns expat's events into a tree of juce::XmlElement while holding the document to the reader's
 * limits. Static handlers receive the builder as user data and pass each event to a member
 * function. A stack of open elements gathers children, text is buffered until the next start or
 * end tag, and closing an element links its children. A refusal records the first error and stops
 * the parser; the end of the document element stops it too, but without an error.
 */
#include "presets/XmlElementBuilder.h"

#include "presets/XmlCharacterReferences.h"
#include "presets/XmlReaderLimits.h"

namespace orl::presets
{
// The parser keeps a pointer to this object, so the builder has to outlive the parsing.
XmlElementBuilder::XmlElementBuilder (XML_Parser p, bool controlsCarried) : parser (p), carried (controlsCarried)
{
    XML_SetUserData (parser, this);
    XML_SetElementHandler (parser, onStart, onEnd);
    XML_SetCharacterDataHandler (parser, onText);
    XML_SetEntityDeclHandler (parser, onEntityDeclaration);
    XML_SetSkippedEntityHandler (parser, onSkippedEntity);
    XML_SetNotStandaloneHandler (parser, onNotStandalone);
    // External parameter entities, the external DTD subset among them, are never loaded.
    XML_SetParamEntityParsing (parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

// A document refused half way leaves children not yet linked to their parents.
XmlElementBuilder::~XmlElementBuilder()
{
    // Each open element sits in its parent's list, or in root, and its own children are not linked
    // to it yet. Deleting every list therefore frees each element once.
    for (auto& level : open)
        for (auto* child : level.children)
            delete child;
}

void XMLCALL XmlElementBuilder::onStart (void* self, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<XmlElementBuilder*> (self)->start (name, attributes);
}

void XMLCALL XmlElementBuilder::onEnd (void* self, const XML_Char*)
{
    static_cast<XmlElementBuilder*> (self)->end();
}

void XMLCALL XmlElementBuilder::onText (void* self, const XML_Char* text, int length)
{
    // Expat's text is not zero-terminated, so its length has to travel with it.
    static_cast<XmlElementBuilder*> (self)->characters (text, length);
}

void XMLCALL XmlElementBuilder::onEntityDeclaration (void* self, const XML_Char*, int, const XML_Char*, int,
                                                     const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
{
    static_cast<XmlElementBuilder*> (self)->stop ("entity declarations are not accepted");
}

// A document with an external DTD subset is refused: expat would otherwise drop the
// references to entities that only that subset could declare.
int XMLCALL XmlElementBuilder::onNotStandalone (void*)
{
    return XML_STATUS_ERROR;
}

void XMLCALL XmlElementBuilder::onSkippedEntity (void* self, const XML_Char*, int)
{
    static_cast<XmlElementBuilder*> (self)->stop ("unknown entity");
}

void XmlElementBuilder::stop (const char* message)
{
    // The first reason is kept, as later events may call stop again. XML_FALSE makes the stop
    // final rather than a pause that can be resumed.
    if (error.isEmpty())
        error = message;
    XML_StopParser (parser, XML_FALSE);
}

bool XmlElementBuilder::countName (const XML_Char* name)
{
    // The 1024th distinct name is still taken in; from then on only names already seen pass.
    if (names.size() < (size_t) maxXmlDistinctNames)
    {
        names.emplace (name);
        return true;
    }
    return names.count (name) != 0;
}

// Takes ownership in every case: a child over the limit is deleted here, so the caller must not
// use it after false.
bool XmlElementBuilder::addChild (juce::XmlElement* child)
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

void XmlElementBuilder::start (const XML_Char* name, const XML_Char** attributes)
{
    // Expat may still deliver some events after it has been stopped, so the handlers check for an
    // error first.
    if (error.isNotEmpty())
        return;

    // Text before this tag belongs to the parent, so it has to be added before the new element is
    // opened.
    flushText();
    started = true;

    if ((int) open.size() >= maxXmlElementDepth)
        return stop ("elements nested too deeply");

    // Attributes that a DTD declares with a default are not part of the document.
    const auto specified = XML_GetSpecifiedAttributeCount (parser);
    // The count covers names and values as separate entries: three attributes give 6, hence the
    // halving and the steps of two.
    attributeCount += specified / 2;
    if (attributeCount > maxXmlAttributes)
        return stop ("too many attributes");

    // Names are counted before any element or Identifier is built from them, since building one
    // already enters the name in the string pool.
    if (! countName (name))
        return stop ("too many distinct names");
    for (int i = 0; i < specified; i += 2)
        if (! countName (attributes[i]))
            return stop ("too many distinct names");

    auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));
    for (int i = 0; i < specified; i += 2)
        element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[i])),
                               decoded (attributes[i + 1], -1));

    // Ownership moves to root or to the parent's list, while the stack keeps a plain pointer.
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

void XmlElementBuilder::end()
{
    if (error.isNotEmpty() || open.empty())
        return;

    flushText();
    auto& closing = open.back();
    // Prepending from the last child to the first gives document order without walking the list:
    // c, b, a ends as a, b, c.
    for (auto it = closing.children.rbegin(); it != closing.children.rend(); ++it)
        closing.element->prependChildElement (*it);
    open.pop_back();

    if (open.empty())
    {
        // What follows the document element is not read, as the dependency's parser does
        // not read it either.
        done = true;
        XML_StopParser (parser, XML_FALSE);
    }
}

void XmlElementBuilder::characters (const XML_Char* text, int length)
{
    if (error.isNotEmpty() || open.empty())
        return;

    // Expat may split one run of text over several calls, so pieces are joined, and one non-blank
    // byte marks the whole run as worth keeping.
    pendingText.append (text, (size_t) length);
    for (int i = 0; i < length && ! pendingTextMatters; ++i)
        pendingTextMatters = ! juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) (unsigned char) text[i]);
}

// Text between markup becomes one text element; blank runs are dropped, as the dependency's
// parser drops them by default.
void XmlElementBuilder::flushText()
{
    // Only start and end tags flush, so "one<!-- x -->two" becomes a single text element "onetwo".
    // Blanks around real text are kept.
    if (pendingTextMatters && ! open.empty())
        addChild (juce::XmlElement::createTextElement (decoded (pendingText.data(), (int) pendingText.size())));

    pendingText.clear();
    pendingTextMatters = false;
}

juce::String XmlElementBuilder::decoded (const char* utf8, int bytes) const
{
    // A length of -1 reads up to the terminating zero, which suits attribute values; buffered text
    // passes its size.
    const auto text = juce::String::fromUTF8 (utf8, bytes);
    return carried ? restoreControls (text) : text;
}
} // namespace orl::presets
