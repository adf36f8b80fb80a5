#include "presets/SafeXmlParse.h"

#include "presets/StrictXmlScanner.h"

#include <cstring>

namespace orl::presets
{
namespace
{
/** The text with the given byte ranges replaced by spaces, so the parser skips them. */
juce::String withRangesBlanked (const juce::String& text, const std::vector<std::pair<size_t, size_t>>& ranges)
{
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    for (const auto& [from, to] : ranges)
        std::memset (static_cast<char*> (bytes.getData()) + from, ' ', to - from);

    const auto* data = static_cast<const char*> (bytes.getData());
    return juce::String (juce::CharPointer_UTF8 (data), juce::CharPointer_UTF8 (data + bytes.getSize()));
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, juce::String& parseError)
{
    const auto scanned = StrictXmlScanner::scan (text, maxXmlElementDepth);
    parseError = scanned.error;
    if (scanned.error.isNotEmpty() || ! scanned.hasElement)
        return {};

    juce::XmlDocument document (scanned.ignoredRanges.empty() ? text : withRangesBlanked (text, scanned.ignoredRanges));
    auto element = document.getDocumentElement();
    if (element == nullptr)
        parseError = document.getLastParseError();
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
