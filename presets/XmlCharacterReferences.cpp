#include "presets/XmlCharacterReferences.h"

namespace orl::presets
{
bool isXmlCharacter (juce::int64 c) noexcept
{
    return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
        || (c >= 0x10000 && c <= 0x10ffff);
}

juce::String withoutNonXmlCharacters (const juce::String& text)
{
    // A first pass looks for something to remove, so ordinary text is returned without being
    // rebuilt.
    bool any = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty() && ! any; ++p)
        any = ! isXmlCharacter ((juce::int64) (juce::uint32) *p);
    if (! any)
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (isXmlCharacter ((juce::int64) (juce::uint32) *p))
            result += juce::String::charToString (*p);
    return result;
}

bool carryIllegalReferences (const char* text, size_t length, std::string& out)
{
    bool changed = false;
    size_t copiedUpTo = 0;

    // The shortest reference, such as "&#1;", has four characters, hence i + 3.
    for (size_t i = 0; i + 3 < length; ++i)
    {
        if (text[i] != '&' || text[i + 1] != '#')
            continue;

        const bool hex = text[i + 2] == 'x';
        size_t j = i + (hex ? 3 : 2);
        juce::int64 code = 0;
        int digits = 0;
        // Stops after a ninth digit, which marks the reference as too long below and keeps code
        // far from overflowing.
        for (; j < length && digits <= 8; ++j, ++digits)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[j])
                                   : (text[j] >= '0' && text[j] <= '9' ? text[j] - '0' : -1);
            if (digit < 0)
                break;
            code = code * (hex ? 16 : 10) + digit;
        }

        // Zero is not treated as a control, so "&#0;" stays as it stands.
        const bool control = code > 0 && code < 32;
        const bool noCharacter = (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe || code == 0xffff;
        if (digits == 0 || digits > 8 || j >= length || text[j] != ';' || isXmlCharacter (code) || ! (control || noCharacter))
            continue;

        // "&#x1F;" has code 31 and becomes U+FDEF, three bytes in UTF-8. U+FFFD takes three as
        // well, so the buffer of four is enough.
        const auto carried = (juce::juce_wchar) (control ? controlCarrier + code : 0xfffd);
        char utf8[4];
        const auto bytes = juce::CharPointer_UTF8::getBytesRequiredFor (carried);
        juce::CharPointer_UTF8 (utf8).write (carried);

        // Copies the untouched stretch before the reference, then its replacement. i moves to the
        // semicolon and the loop steps past it.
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

juce::String restoreControls (const juce::String& text)
{
    bool any = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        any = any || (*p >= controlCarrier && *p < controlCarrier + 32);
    if (! any)
        return text;

    // U+FDEF minus the carrier base gives 31 again; characters outside the 32 carriers are copied
    // as they are.
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += juce::String::charToString ((juce::juce_wchar) ((*p >= controlCarrier && *p < controlCarrier + 32) ? *p - controlCarrier : *p));
    return result;
}
} // namespace orl::presets
