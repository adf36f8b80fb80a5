#pragma once

#include <juce_core/juce_core.h>

#include <expat.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace orl::presets
{
/** Builds the dependency's XmlElement tree from the events of an expat parser, within the
    reader's limits (SafeXmlParse.h), and stops the parser at the first thing it refuses and
    at the end of the document element. Children are collected per open element and linked
    when it closes, since appending to the dependency's child list walks the whole list. */
class XmlElementBuilder
{
public:
    /** Installs its handlers on the parser. controlsCarried: the text went through
        carryIllegalReferences, so its carriers are turned back into control characters. */
    XmlElementBuilder (XML_Parser parser, bool controlsCarried);
    ~XmlElementBuilder();

    bool startedAnElement() const noexcept { return started; }
    /** The document element was read to its end. */
    bool finished() const noexcept { return done; }
    /** Why the builder stopped the parser; empty when it did not refuse anything. */
    const juce::String& ownError() const noexcept { return error; }
    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move (root); }

private:
    struct Open
    {
        juce::XmlElement* element;
        std::vector<juce::XmlElement*> children;
    };

    static void XMLCALL onStart (void* self, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL onEnd (void* self, const XML_Char*);
    static void XMLCALL onText (void* self, const XML_Char* text, int length);
    static void XMLCALL onEntityDeclaration (void* self, const XML_Char*, int, const XML_Char*, int,
                                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*);
    static int XMLCALL onNotStandalone (void*);
    static void XMLCALL onSkippedEntity (void* self, const XML_Char*, int);

    void stop (const char* message);
    bool countName (const XML_Char* name);
    bool addChild (juce::XmlElement* child);
    void start (const XML_Char* name, const XML_Char** attributes);
    void end();
    void characters (const XML_Char* text, int length);
    void flushText();
    juce::String decoded (const char* utf8, int bytes) const;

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

    JUCE_DECLARE_NON_COPYABLE (XmlElementBuilder)
};
} // namespace orl::presets
