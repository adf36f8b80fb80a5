#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace orl::presets
{
/** The dependency writes every character it cannot put in a file as a character reference,
    including the control characters and the lone surrogates of damaged text, which XML
    does not allow and expat refuses. A control character is carried through the parser as
    one of the 32 noncharacters from U+FDD0 and restored afterwards (restoreControls); what
    has no character at all (a lone surrogate, U+FFFE, U+FFFF) becomes U+FFFD. The text
    with these references replaced goes to out; linear in the text; returns false (out
    untouched) when nothing had to change. */
bool carryIllegalReferences (const char* text, size_t length, std::string& out);

/** The first of the 32 carriers; control character c travels as controlCarrier + c. */
constexpr juce::juce_wchar controlCarrier = 0xfdd0;

/** Puts the control characters carried through the parser back in place. */
juce::String restoreControls (const juce::String& text);

/** Whether an XML 1.0 document can hold the code point: tab, line feed, carriage return and
    U+0020..U+10FFFF without the surrogates, U+FFFE and U+FFFF. */
bool isXmlCharacter (juce::int64 c) noexcept;

/** The text without the code points an XML 1.0 document cannot hold. Text from the user
    (a paste of damaged UTF-8 can give U+110000 or a lone surrogate) goes through it before
    it reaches a file, so that what is written always reads back. */
juce::String withoutNonXmlCharacters (const juce::String& text);
} // namespace orl::presets
