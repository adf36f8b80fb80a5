/*
 * Turns preset records into XML text and reads them back with checks at each stage. loadPresetFile
 * limits and reads the file, parses its text and passes the root to parsePreset, which checks the
 * header, the info and the parameters in that order before it takes the two trees, migrates and
 * runs the optional validator. The first failure ends the reading with false and a message in
 * error. The record is built in a local copy and moved to the caller only at the end, so a failed
 * load leaves the caller's record as it was.
 */
#include "presets/PresetFile.h"

#include "presets/RegularFileReader.h"
#include "presets/ValueTreeFromXml.h"

#include <cmath>
#include <limits>

namespace orl::presets
{
namespace
{
/** The dependency's reading of an integer attribute (an optional minus and the leading
    digits, 0 when there are none), saturating where the dependency's overflows. */
int leadingInteger (const juce::String& text)
{
    // Leading whitespace is skipped and reading stops at the first other character: "1abc" gives
    // 1, while "+5" gives 0 because a plus sign is not taken.
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-')
    {
        negative = true;
        ++p;
    }

    // The running value stops at one above the largest int, so that the smallest int can still be
    // reached after negation. "99999999999" stops at 2147483648 and is then limited to 2147483647.
    // The next multiplication by ten always fits into 64 bits.
    juce::int64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin ((juce::int64) std::numeric_limits<int>::max() + 1, value * 10 + (*p - '0'));

    value = negative ? -value : value;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

juce::RangedAudioParameter* findParameter (juce::AudioProcessor* processor, const juce::String& id)
{
    // Without a processor no ID is ever found, so readParameters accepts nothing and refuses the
    // preset.
    if (processor == nullptr)
        return nullptr;

    for (auto* parameter : processor->getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
                return ranged;

    return nullptr;
}

// The result is always a valid tree: a child that is missing or cannot be converted gives an empty
// tree of that type.
juce::ValueTree treeFromChild (const juce::XmlElement& root, const char* tag)
{
    if (auto* child = root.getChildByName (tag))
    {
        auto tree = valueTreeFromXml (*child);
        if (tree.isValid())
            return tree;
    }
    return juce::ValueTree (tag);
}

void addTreeIfItHasChildren (juce::XmlElement& root, const juce::ValueTree& tree, const char* tag)
{
    // Only children count, so a tree that has properties but no children is left out as well.
    if (! tree.isValid() || tree.getNumChildren() == 0)
        return;

    if (auto xml = tree.createXml())
    {
        // The element gets the name treeFromChild looks for, whatever type the tree itself has.
        // The root then owns the element, hence the release.
        xml->setTagName (tag);
        root.addChildElement (xml.release());
    }
}

// Returns false so that a caller can set the message and leave in one statement.
bool fail (juce::String& error, const juce::String& message)
{
    error = message;
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> presetToXml (const PresetData& data)
{
    auto root = std::make_unique<juce::XmlElement> ("CorvanePreset");
    // The document is always written in the current format, whatever the record says.
    root->setAttribute ("format", presetFormatVersion);
    root->setAttribute ("product", data.product);
    root->setAttribute ("productName", data.productName);
    root->setAttribute ("pluginVersion", data.pluginVersion);

    auto* info = root->createNewChildElement ("Info");
    info->setAttribute ("name", data.info.name);
    info->setAttribute ("category", data.info.category);
    // Empty texts are left out. Reading gives an empty string for a missing attribute, so the
    // record comes back the same.
    if (data.info.description.isNotEmpty())
        info->setAttribute ("description", data.info.description);
    if (data.info.intendedUse.isNotEmpty())
        info->setAttribute ("intendedUse", data.info.intendedUse);
    if (data.info.author.isNotEmpty())
        info->setAttribute ("author", data.info.author);

    auto* parameters = root->createNewChildElement ("Parameters");
    // The map is sorted by ID, so the same values are always written in the same order.
    for (const auto& [id, value] : data.values)
    {
        auto* param = parameters->createNewChildElement ("Param");
        param->setAttribute ("id", id);
        param->setAttribute ("value", (double) value);
    }

    addTreeIfItHasChildren (*root, data.extras, "Extras");
    addTreeIfItHasChildren (*root, data.resources, "Resources");
    return root;
}

juce::String presetToString (const PresetData& data)
{
    return presetToXml (data)->toString (juce::XmlElement::TextFormat());
}

bool loadPresetFile (const juce::File& file, const Expectation& expectation,
                     PresetData& out, juce::String& error)
{
    // Only a regular file is opened: a pipe or device in its place would block the reader.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || ! isRegularFile (file))
        return fail (error, "File not found: " + file.getFullPathName());

    constexpr auto tooLarge = "The file is too large to be a preset.";
    // This turns a large file away before it is opened. The bounded read below applies the limit
    // again, as the file may grow in between.
    if (file.getSize() > maxPresetFileBytes)
        return fail (error, tooLarge);

    // Read the text first and parse the string, so that nothing in the document (a DOCTYPE
    // naming another file, say) can make the parser open anything else.
    juce::String text;
    switch (readTextFileLimited (file, maxPresetFileBytes, text))
    {
        case ReadResult::ok: break;
        case ReadResult::tooLarge: return fail (error, tooLarge);
        // It was a regular file a moment ago: it cannot be opened (no right to read it) or
        // read (an input error), or it has been replaced since.
        case ReadResult::notRegular:
        case ReadResult::failed: return fail (error, "Cannot read " + file.getFullPathName());
    }

    juce::String parseError;
    const auto xml = parseXmlText (text, parseError);
    // The text is released here because the parsed tree no longer needs it.
    text = {};

    if (xml == nullptr)
    {
        if (parseError.isEmpty())
            return fail (error, "The file is empty or not a preset.");

        // A parser message may span several lines, and only the first goes into the error.
        const auto lineBreak = parseError.indexOfAnyOf ("\r\n");
        const auto firstLine = lineBreak < 0 ? parseError : parseError.substring (0, lineBreak);
        return fail (error, "The file is damaged or not a preset (" + firstLine + ").");
    }

    return parsePreset (*xml, expectation, out, error);
}

namespace
{
/** The root: its tag, the format version and the product the file belongs to. */
bool readHeader (const juce::XmlElement& xml, const Expectation& expectation, PresetData& data, juce::String& error)
{
    if (! xml.hasTagName ("CorvanePreset"))
        return fail (error, "Not a Corvane preset.");

    // A missing format gives -1 and one without leading digits gives 0, so both are refused by the
    // same test below.
    data.format = xml.hasAttribute ("format") ? leadingInteger (xml.getStringAttribute ("format")) : -1;
    if (data.format < 1)
        return fail (error, "The preset has no valid format version.");
    // Checked ahead of the product, so a newer file of another product is reported as too new.
    if (data.format > presetFormatVersion)
        return fail (error, "The preset was saved by a newer version of the plugin (format " + juce::String (data.format) + ").");

    data.product = xml.getStringAttribute ("product");
    data.productName = xml.getStringAttribute ("productName");
    data.pluginVersion = xml.getStringAttribute ("pluginVersion");

    if (data.product != expectation.productId)
    {
        // The owner is named by the best text the file has: its product name, else its product ID,
        // else a general phrase.
        const auto owner = data.productName.isNotEmpty() ? data.productName
            : data.product.isNotEmpty()                  ? data.product
                                                         : juce::String ("another product");
        return fail (error, "This preset belongs to " + owner + ", not this plugin.");
    }
    return true;
}

bool readInfo (const juce::XmlElement& xml, PresetData& data, juce::String& error)
{
    const auto* info = xml.getChildByName ("Info");
    if (info == nullptr)
        return fail (error, "The preset has no name or category (Info missing).");

    data.info.name = sanitiseField (info->getStringAttribute ("name"));
    data.info.category = sanitiseField (info->getStringAttribute ("category"));
    // Cut first and trimmed afterwards, so a space left at the cut goes too and the limit still
    // holds.
    data.info.description = info->getStringAttribute ("description").substring (0, maxDescriptionLength).trim();
    data.info.intendedUse = info->getStringAttribute ("intendedUse").substring (0, maxIntendedUseLength).trim();
    data.info.author = sanitiseField (info->getStringAttribute ("author"));

    // Tested after sanitising, so a name that has nothing left by then is refused too. An empty
    // category is allowed.
    if (data.info.name.isEmpty())
        return fail (error, "The preset has no name.");
    return true;
}

bool readParameters (const juce::XmlElement& xml, const Expectation& expectation, PresetData& data, juce::String& error)
{
    const auto* parameters = xml.getChildByName ("Parameters");
    if (parameters == nullptr)
        return fail (error, "The preset contains no parameters.");

    int accepted = 0;
    for (const auto* param : parameters->getChildIterator())
    {
        if (! param->hasTagName ("Param"))
            continue;

        const auto id = param->getStringAttribute ("id");
        // This comes before the look-up, so a missing value fails the preset even when the ID is
        // unknown here.
        if (! param->hasAttribute ("value"))
            return fail (error, "Parameter '" + id + "' has no value.");

        auto* parameter = findParameter (expectation.processor, id);
        // Unknown or unwanted IDs are skipped without an error and do not count as accepted.
        if (parameter == nullptr || (expectation.acceptsParameter && ! expectation.acceptsParameter (id)))
            continue;

        const auto text = param->getStringAttribute ("value").trim();
        const auto value = text.getDoubleValue();
        // Text without a number would be read as 0, so at least one digit is required. "abc" is
        // refused instead of setting the parameter to 0.
        if (! text.containsAnyOf ("0123456789") || ! std::isfinite (value))
            return fail (error, "Parameter '" + id + "' has an invalid value.");

        const auto& range = parameter->getNormalisableRange();
        const auto start = (double) range.start;
        const auto end = (double) range.end;
        // A ten-thousandth of the range is allowed for rounding in the text. With a range of 0 to
        // 100 that is 0.01: 100.005 is accepted and stored as 100, while 100.02 is refused.
        const auto tolerance = (double) (range.end - range.start) * 0.0001;
        if (value < start - tolerance || value > end + tolerance)
            return fail (error, "Parameter '" + id + "' is out of range (" + text + ").");

        // When an ID occurs twice, the later value replaces the earlier one.
        data.values[id] = (float) juce::jlimit (start, end, value);
        ++accepted;
    }

    // Parameters the file leaves out are just absent from the values. Only a preset with no usable
    // parameter at all is refused.
    if (accepted == 0)
        return fail (error, "The preset contains no parameter of this plugin.");
    return true;
}

void readExtras (const juce::XmlElement& xml, PresetData& data)
{
    data.extras = treeFromChild (xml, "Extras");
    data.resources = treeFromChild (xml, "Resources");
}

/** Brings a record read from an older format up to the current one; the one place where a
    new format's reading of older files goes. Format 1 is the only one so far. */
void migratePreset (PresetData& data, int savedFormat)
{
    jassert (savedFormat >= 1 && savedFormat <= presetFormatVersion);
    juce::ignoreUnused (savedFormat);
    data.format = presetFormatVersion;
}
} // namespace

bool parsePreset (const juce::XmlElement& xml, const Expectation& expectation,
                  PresetData& out, juce::String& error)
{
    PresetData data;
    if (! readHeader (xml, expectation, data, error) || ! readInfo (xml, data, error)
        || ! readParameters (xml, expectation, data, error))
        return false;

    readExtras (xml, data);

    // readHeader has already limited the format to the range that migratePreset asserts. Migration
    // comes before the validator, which therefore sees extras in the current form.
    if (data.format < presetFormatVersion)
        migratePreset (data, data.format);

    if (expectation.validateExtras)
    {
        juce::String extrasError;
        // The validator is given the extras alone, not the resources, and a general message stands
        // in when it gives no reason.
        if (! expectation.validateExtras (data.extras, extrasError))
            return fail (error, extrasError.isNotEmpty() ? extrasError : juce::String ("The preset's module state is invalid."));
    }

    out = std::move (data);
    return true;
}
} // namespace orl::presets
