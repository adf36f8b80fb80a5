/*
 * Checks that presets survive a trip to disk and back, and that files which cannot be used are
 * refused with an exact message. Writing goes from a PresetData through presetToXml or
 * presetToString to writeTextFileSafely; reading goes through loadPresetFile, which also needs an
 * expectation built from a live PresetTestProcessor. Each test that touches the disk owns a
 * TempHome and works in its folder, so the tests share no files and need no order. The
 * table-driven ones write one text per row, load it into a fresh PresetData and compare the whole
 * error text, so rewording a message in the reader breaks them.
 */
#include "presetfile/PresetFileTestSupport.h"
#include "presets/SafeFileWrite.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace orl::presets;
using corvane::test::TempHome;

namespace
{
// Builds a record whose values would show a loss on the way: ampersand, quotes, angle brackets and
// a line break need escaping in XML, and the author holds a letter outside ASCII. The format field
// is left at its default.
PresetData fullPreset()
{
    PresetData data;
    data.info = { "Glass Pad", "Wide", "Slow sweep & \"shimmer\"\nsecond line", "Pads <and> keys", "Ann Élise" };
    // 0.4f has no exact decimal counterpart of one digit, so it comes back equal only when enough
    // digits are written.
    data.values = { { "depth", 35.5f }, { "mix", 0.4f }, { "output", -24.0f }, { "rate", 10.0f } };
    data.product = "com.corvane.wendal";
    data.productName = "Corvane Wendal";
    data.pluginVersion = "1.0.0";

    juce::ValueTree sample ("Sample");
    sample.setProperty ("cvResourceId", "s1", nullptr);
    sample.setProperty ("cvResourcePath", "/x/pad.wav", nullptr);
    data.extras.setProperty ("mode", "warm", nullptr);
    data.extras.appendChild (sample, nullptr);

    // The id s1 is the one the Sample node above names in cvResourceId, so the two trees fit
    // together as a reference and its target.
    juce::ValueTree resource ("Resource");
    resource.setProperty ("id", "s1", nullptr);
    resource.setProperty ("fileName", "pad.wav", nullptr);
    // Base64 text keeps the property a string. XML hands strings back, so the tree comparison in
    // the round-trip test sees the same type on both sides.
    resource.setProperty ("data", juce::MemoryBlock ("abc", 3).toBase64Encoding(), nullptr);
    data.resources.appendChild (resource, nullptr);
    return data;
}
} // namespace

// Sends one full record through the real file path, text, safe write and load, and compares field
// by field so that a failure names the field that was lost.
TEST (PresetFileFormat, RoundTripKeepsEveryField)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("Glass Pad.cvpreset");
    const auto written = fullPreset();

    juce::String error;
    // An ASSERT, because after a failed write the load below could only report a follow-up error.
    ASSERT_TRUE (writeTextFileSafely (file, presetToString (written), error)) << error;

    PresetData read;
    ASSERT_TRUE (loadPresetFile (file, corvane::test::expectationFor (processor), read, error)) << error;

    EXPECT_EQ (read.info.name, written.info.name);
    EXPECT_EQ (read.info.category, written.info.category);
    EXPECT_EQ (read.info.description, written.info.description);
    EXPECT_EQ (read.info.intendedUse, written.info.intendedUse);
    EXPECT_EQ (read.info.author, written.info.author);
    // Compares the floats exactly, without a tolerance: each number must be written with enough
    // digits to parse back to the same float.
    EXPECT_EQ (read.values, written.values);
    EXPECT_EQ (read.product, written.product);
    EXPECT_EQ (read.productName, written.productName);
    EXPECT_EQ (read.pluginVersion, written.pluginVersion);
    // Compared with a literal, since fullPreset sets no format and there is no chosen value to
    // compare with.
    EXPECT_EQ (read.format, 1);
    // isEquivalentTo compares type, properties and children. The == of ValueTree asks whether both
    // refer to the same shared node, which two separately built trees do not.
    EXPECT_TRUE (read.extras.isEquivalentTo (written.extras));
    EXPECT_TRUE (read.resources.isEquivalentTo (written.resources));
}

// Pins the file layout against a stored fixture. Any change in attribute order, indentation, line
// ends or number format fails here, even when the reader would still accept the result.
TEST (PresetFileFormat, WritesTheKnownTextByteForByte)
{
    TempHome home;
    PresetData data;
    data.info = { "Gentle Chorus", "Chorus", "Slow & \"wide\" <sweep>", "Pads and keys", "Corvane" };
    // Listed out of order on purpose: the map sorts by ID, so the text comes out as depth, mix,
    // output, rate however the values were put in.
    data.values = { { "rate", 0.4f }, { "output", -24.0f }, { "mix", 50.0f }, { "depth", 35.5f } };
    data.product = "com.corvane.wendal";
    data.productName = "Corvane Wendal";
    data.pluginVersion = "1.0.0";
    data.format = presetFormatVersion;
    juce::ValueTree sample ("Sample");
    sample.setProperty ("cvResourceId", "s1", nullptr);
    sample.setProperty ("cvResourcePath", "/x/pad.wav", nullptr);
    data.extras.setProperty ("mode", "warm", nullptr);
    data.extras.appendChild (sample, nullptr);
    data.resources.setProperty ("unused", 1, nullptr); // properties without children: not written

    // The folder comes from a macro set by the build. A missing fixture stops the test here
    // instead of comparing against an empty block.
    juce::MemoryBlock expected;
    ASSERT_TRUE (juce::File (CORVANE_PRESETFILE_FIXTURES).getChildFile ("gentle-chorus.cvpreset").loadFileAsData (expected));

    const auto a = home.folder().getChildFile ("a.cvpreset");
    const auto b = home.folder().getChildFile ("b.cvpreset");
    juce::String error;
    ASSERT_TRUE (writeTextFileSafely (a, presetToString (data), error)) << error;
    // The same record is written a second time, so output that varies from one call to the next,
    // such as a time stamp or a random ID, is caught by the comparison of a and b.
    ASSERT_TRUE (writeTextFileSafely (b, presetToString (data), error)) << error;

    juce::MemoryBlock actual;
    ASSERT_TRUE (a.loadFileAsData (actual));
    // The text comparison comes first because it prints a readable difference; the byte comparison
    // after it decides, as it also sees what decoding to a string could hide.
    EXPECT_EQ (actual.toString(), expected.toString());
    EXPECT_TRUE (actual == expected);
    EXPECT_TRUE (a.hasIdenticalContentTo (b));
}

// Covers the smallest record: which elements are present without content, and which are left out.
// It works on the XML tree alone and needs no file.
TEST (PresetFileFormat, EmptyInfoFieldsAndNoValues)
{
    PresetData data;
    const auto xml = presetToXml (data);
    const auto* info = xml->getChildByName ("Info");
    // Must be an ASSERT, because the next lines dereference the pointer.
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getNumAttributes(), 2); // name and category, even when empty
    EXPECT_TRUE (info->hasAttribute ("name") && info->hasAttribute ("category"));
    // Parameters is written even without values. The reader needs that element: without it a load
    // fails with "The preset contains no parameters."
    ASSERT_NE (xml->getChildByName ("Parameters"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Extras"), nullptr);
    EXPECT_EQ (xml->getChildByName ("Resources"), nullptr);
    EXPECT_EQ (xml->getStringAttribute ("format"), "1");

    // The format written is the writer's own, whatever the record holds.
    for (const auto format : { 0, 7, -1 })
    {
        // 7 stands for a record from a newer format, 0 and -1 for invalid ones. Copying any of
        // them into the file would produce a preset that the loader refuses.
        data.format = format;
        EXPECT_EQ (presetToXml (data)->getStringAttribute ("format"), "1") << format;
    }
}

// Fixes the number text itself, since the byte-for-byte fixture depends on it.
TEST (PresetFileFormat, NumbersAreWrittenAsTheDependencyWritesDoubles)
{
    // The float is widened to double before it is printed. That is exact, so 0.4f shows the digits
    // of its nearest float, 0.4000000059604645, and not 0.4. Whole numbers keep a ".0", and 1.0e7
    // and 2 to the power of -17 show the exponent form at both ends.
    const std::pair<float, const char*> cases[] = {
        { 30.0f, "30.0" },
        { -24.0f, "-24.0" },
        { 0.5f, "0.5" },
        { 0.4f, "0.4000000059604645" },
        { 1.0e7f, "1.0e7" },
        { std::ldexp (1.0f, -17), "7.62939453125e-6" },
        { 0.0f, "0.0" },
    };
    for (const auto& [value, text] : cases)
    {
        PresetData data;
        data.values["x"] = value;
        const auto xml = presetToXml (data);
        // The attribute is compared as text, because "30" and "30.0" would be equal once parsed.
        // The chain has no null checks: it relies on Parameters being written and on one child for
        // the single value.
        EXPECT_EQ (xml->getChildByName ("Parameters")->getChildElement (0)->getStringAttribute ("value"), text) << value;
    }
}

// Lists the deviations from the writer's own output that a load tolerates, with the values that
// must result. Its counterpart is RejectsBadFilesWithTheirMessage.
TEST (PresetFileFormat, AcceptedVariations)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("p.cvpreset");
    const auto expectation = corvane::test::expectationFor (processor);

    struct Case
    {
        // Label printed on failure, as the texts themselves are long and look alike.
        const char* what;
        juce::String text;
        // The complete expected map, not a selection, so an ID that should have been skipped fails
        // the comparison too.
        std::map<juce::String, float> values;
    };
    const auto info = juce::String ("<Info name=\"Pad\" category=\"Wide\"/>");
    const auto root = juce::String ("format=\"1\" product=\"com.corvane.wendal\"");
    // The range check has a small tolerance and then clamps: output 12.003 loads as 12.0, while
    // 12.004 is refused in the rejection test, so the border lies between them. Tag names match in
    // any case but parameter IDs do not, which is why "Mix" is skipped. Format "1.5" counts as 1.
    const Case cases[] = {
        { "tolerance above the top is clamped", corvane::test::presetText ("<Param id=\"output\" value=\"12.003\"/>"), { { "output", 12.0f } } },
        { "tolerance below the bottom is clamped", corvane::test::presetText ("<Param id=\"output\" value=\"-24.0035\"/>"), { { "output", -24.0f } } },
        { "blanks around the value", corvane::test::presetText ("<Param id=\"mix\" value=\"  30 \"/>"), { { "mix", 30.0f } } },
        { "later entry wins", corvane::test::presetText ("<Param id=\"mix\" value=\"10\"/><Param id=\"mix\" value=\"20\"/>"), { { "mix", 20.0f } } },
        { "unknown and filtered IDs are skipped", corvane::test::presetText ("<Param id=\"nosuch\" value=\"1\"/><Param id=\"bypass\" value=\"1\"/><Param id=\"Mix\" value=\"3\"/><Param id=\"depth\" value=\"5\"/>"), { { "depth", 5.0f } } },
        { "tags in any case", "<corvanepreset " + root + "><INFO name=\"Pad\"/><parameters><PARAM id=\"rate\" value=\"2\"/></parameters></corvanepreset>", { { "rate", 2.0f } } },
        { "format read by its leading digits", corvane::test::presetText ("<Param id=\"rate\" value=\"2\"/>", info, "format=\"1.5\" product=\"com.corvane.wendal\""), { { "rate", 2.0f } } },
        { "byte-order mark", juce::String::charToString (0xfeff) + corvane::test::presetText ("<Param id=\"rate\" value=\"3\"/>"), { { "rate", 3.0f } } },
    };

    for (const auto& c : cases)
    {
        if (c.text.startsWithChar (0xfeff))
            file.replaceWithText (c.text.substring (1), false, true, nullptr);
        else
            corvane::test::writeRaw (file, c.text);

        PresetData data;
        juce::String error;
        EXPECT_TRUE (loadPresetFile (file, expectation, data, error)) << c.what << ": " << error;
        EXPECT_EQ (data.values, c.values) << c.what;
        // Both trees must have their type even when the text has no such element, as in the row
        // with tags in mixed case. Callers can then use them without checking validity first.
        EXPECT_TRUE (data.extras.hasType ("Extras") && data.resources.hasType ("Resources")) << c.what;
    }
}

// Shows that text fields are cleaned while loading, so a file edited by hand cannot bring in
// overlong or untidy fields. The limits differ: 64 characters for the name, 600 for the
// description, 300 for the intended use.
TEST (PresetFileFormat, InfoFieldsAreCleanedAndCut)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("p.cvpreset");
    const auto longName = juce::String::repeatedString ("n", 70);
    const auto description = "  " + juce::String::repeatedString ("d", 599) + "\n" + juce::String::repeatedString ("e", 20);
    const auto use = juce::String::repeatedString ("u", 301);

    // Built as an element and not as text, so that JUCE escapes the tabs and the control
    // character. Written raw, the control character would not be well-formed XML.
    juce::XmlElement info ("Info");
    info.setAttribute ("name", "\t " + longName);
    info.setAttribute ("category", "  Warm\t\tPad  ");
    info.setAttribute ("description", description);
    info.setAttribute ("intendedUse", use);
    info.setAttribute ("author", "A  \x01 B");
    // The header is left out because this element is placed inside a larger document, where a
    // second XML declaration is refused.
    corvane::test::writeRaw (file, corvane::test::presetText ("<Param id=\"mix\" value=\"1\"/>", info.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())));
    PresetData data;
    juce::String error;
    ASSERT_TRUE (loadPresetFile (file, corvane::test::expectationFor (processor), data, error)) << error;
    // The leading tab and blank go before the cut, so all 64 places are filled from the 70
    // letters. Cutting first would leave fewer.
    EXPECT_EQ (data.info.name, longName.substring (0, 64));
    // Tabs are removed, not turned into blanks, so the two words join.
    EXPECT_EQ (data.info.category, "WarmPad");
    // Here the cut comes first: the first 600 characters are 2 blanks and 598 letters, and
    // trimming then leaves 598.
    EXPECT_EQ (data.info.description, description.substring (0, 600).trim());
    EXPECT_EQ (data.info.description.length(), 598); // the line break is kept, the leading blanks trimmed
    EXPECT_EQ (data.info.intendedUse, use.substring (0, 300));
    // The control character is dropped before runs of blanks are joined, so the two blanks before
    // it and the one after become a single one.
    EXPECT_EQ (data.info.author, "A B");
}

// Walks through the reasons for refusal and pins the message for each. It also checks that a
// failed load leaves the caller's name as it was and adds no file to the folder.
TEST (PresetFileFormat, RejectsBadFilesWithTheirMessage)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    auto expectation = corvane::test::expectationFor (processor);
    const auto file = home.folder().getChildFile ("bad.cvpreset");
    // These three helpers each vary one part of an otherwise valid preset, so the part under test
    // is the one thing that can cause the refusal. They return std::string to match the byte table
    // below.
    const auto p = [] (const juce::String& params)
    { return corvane::test::presetText (params).toStdString(); };
    const auto withRoot = [] (const juce::String& root)
    { return corvane::test::presetText ("<Param id=\"mix\" value=\"1\"/>", "<Info name=\"Pad\" category=\"\"/>", root).toStdString(); };
    const auto withInfo = [] (const juce::String& info)
    { return corvane::test::presetText ("<Param id=\"mix\" value=\"1\"/>", info).toStdString(); };

    // Raw bytes, so that binary content reaches the reader unchanged.
    const std::pair<std::string, juce::String> cases[] = {
        { "", "The file is damaged or not a preset (not enough input)." },
        { "   \n\t  \n", "The file is empty or not a preset." },
        { std::string ("\x01\x02\xff\xfe\x80\0<CorvanePreset", 20), "The file is empty or not a preset." },
        { std::string ("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "The file is empty or not a preset." },
        { "<CorvanePreset format=\"1\" product=\"com.corvane.wendal\"><Info name=\"a\"", "The file is damaged or not a preset (unclosed token)." },
        { juce::String::repeatedString ("<a>", 300).toStdString(), "The file is damaged or not a preset (elements nested too deeply)." },
        { "<OtherPreset format=\"1\"/>", "Not a Corvane preset." },
        { withRoot ("product=\"com.corvane.wendal\""), "The preset has no valid format version." },
        { withRoot ("format=\"abc\" product=\"com.corvane.wendal\""), "The preset has no valid format version." },
        { withRoot ("format=\"0\" product=\"com.corvane.wendal\""), "The preset has no valid format version." },
        { withRoot ("format=\"-2147483648\" product=\"com.corvane.wendal\""), "The preset has no valid format version." },
        { withRoot ("format=\"2\" product=\"com.corvane.wendal\""), "The preset was saved by a newer version of the plugin (format 2)." },
        { withRoot ("format=\"1\" product=\"com.corvane.tessard\" productName=\"Corvane Tessard\""), "This preset belongs to Corvane Tessard, not this plugin." },
        { withRoot ("format=\"1\" product=\"com.corvane.tessard\""), "This preset belongs to com.corvane.tessard, not this plugin." },
        { withRoot ("format=\"1\" product=\"COM.CORVANE.WENDAL\""), "This preset belongs to COM.CORVANE.WENDAL, not this plugin." },
        { withRoot ("format=\"1\""), "This preset belongs to another product, not this plugin." },
        { withInfo ("<Details name=\"Pad\"/>"), "The preset has no name or category (Info missing)." },
        { withInfo ("<Info name=\"  &#9;&#10;  \" category=\"x\"/>"), "The preset has no name." },
        { withInfo ("<Info category=\"x\"/>"), "The preset has no name." },
        { "<CorvanePreset format=\"1\" product=\"com.corvane.wendal\"><Info name=\"a\"/></CorvanePreset>", "The preset contains no parameters." },
        { p ("<Param id=\"nosuch\"/><Param id=\"mix\" value=\"1\"/>"), "Parameter 'nosuch' has no value." },
        { p ("<Param id=\"mix\" value=\"\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"mix\" value=\"abc\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"mix\" value=\"inf\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"mix\" value=\"nan\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"mix\" value=\"1e999\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"mix\" value=\"-\"/>"), "Parameter 'mix' has an invalid value." },
        { p ("<Param id=\"output\" value=\"12.004\"/>"), "Parameter 'output' is out of range (12.004)." },
        { p ("<Param id=\"output\" value=\" -24.004 \"/>"), "Parameter 'output' is out of range (-24.004)." },
        { p ("<Param id=\"mix\" value=\"100.02\"/>"), "Parameter 'mix' is out of range (100.02)." },
        { p ("<Param id=\"bypass\" value=\"1\"/>"), "The preset contains no parameter of this plugin." },
        { p ("<Param id=\"nosuch\" value=\"1\"/><Param id=\"MIX\" value=\"1\"/>"), "The preset contains no parameter of this plugin." },
        { p (""), "The preset contains no parameter of this plugin." },
    };

    for (const auto& [text, message] : cases)
    {
        // Writes the bytes by count, so NUL bytes inside a row reach the file. For the same reason
        // the two binary rows give their length: the constructor without one stops at the first
        // NUL.
        file.replaceWithData (text.data(), text.size());
        // With zero bytes replaceWithData deletes the file, so the empty row has to create it
        // again. Otherwise the load would report a missing file and not an empty one.
        if (text.empty())
            file.create();
        PresetData data;
        // A marker for the output record. It must survive the failed load, so a caller can keep
        // using the preset it had.
        data.info.name = "untouched";
        juce::String error;
        EXPECT_FALSE (loadPresetFile (file, expectation, data, error)) << message;
        // The whole message is compared because it is also the evidence of which check fired. A
        // "nosuch" entry without a value is an error, although one with a value is skipped, so the
        // value is looked for before the ID. The range message quotes the number without the
        // blanks around it.
        EXPECT_EQ (error, message) << text.substr (0, 200);
        EXPECT_EQ (data.info.name, "untouched");
    }
    // Neither the loads nor the rewriting may leave another file behind.
    EXPECT_EQ (corvane::test::entriesOf (home.folder()), juce::StringArray ("bad.cvpreset"));

    juce::String error;
    PresetData data;
    // Three ways to have no file: a path that does not exist, a folder, and an empty juce::File,
    // whose path is empty and so leaves nothing after the colon.
    const auto missing = home.folder().getChildFile ("missing.cvpreset");
    EXPECT_FALSE (loadPresetFile (missing, expectation, data, error));
    EXPECT_EQ (error, "File not found: " + missing.getFullPathName());
    EXPECT_FALSE (loadPresetFile (home.folder(), expectation, data, error));
    EXPECT_EQ (error, "File not found: " + home.folder().getFullPathName());
    EXPECT_FALSE (loadPresetFile (juce::File(), expectation, data, error));
    EXPECT_EQ (error, "File not found: ");

    // Without a processor no parameter exists.
    corvane::test::writeRaw (file, p ("<Param id=\"mix\" value=\"1\"/>"));
    // Changes a copy, because the intact expectation is needed again for the strict one below. The
    // file now holds a valid preset, so the refusals from here on come from the expectation alone.
    auto noProcessor = expectation;
    noProcessor.processor = nullptr;
    EXPECT_FALSE (loadPresetFile (file, noProcessor, data, error));
    EXPECT_EQ (error, "The preset contains no parameter of this plugin.");

    // The module's own check of its extra state.
    auto strict = expectation;
    // The reason is set only when the tree passed in has the type Extras, so the message below
    // proves two things: that the callback's text is used, and that it was given a proper tree.
    strict.validateExtras = [] (const juce::ValueTree& extras, juce::String& why)
    {
        why = extras.hasType ("Extras") ? "Unknown module state." : "";
        return false;
    };
    EXPECT_FALSE (loadPresetFile (file, strict, data, error));
    EXPECT_EQ (error, "Unknown module state.");
    // A callback that refuses without giving a reason must still produce a message; the loader
    // then supplies its general one.
    strict.validateExtras = [] (const juce::ValueTree&, juce::String&)
    { return false; };
    EXPECT_FALSE (loadPresetFile (file, strict, data, error));
    EXPECT_EQ (error, "The preset's module state is invalid.");
}

// Makes sure that a DOCTYPE can neither pull in another file nor define entities. Had either
// worked, "Stolen" would turn up as the preset name.
TEST (PresetFileFormat, DocumentTypesAreIgnoredAndNeverOpenAnything)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto expectation = corvane::test::expectationFor (processor);
    // A real file with a valid entity declaration, so a parser that followed the reference would
    // succeed visibly and not just fail to find it.
    const auto secret = home.folder().getChildFile ("secret.dtd");
    corvane::test::writeRaw (secret, "<!ENTITY secret \"Stolen\">");
    const auto file = home.folder().getChildFile ("doc.cvpreset");
    // Puts the name in without escaping, so "&secret;" stays an entity reference in the document.
    const auto withName = [] (const juce::String& name)
    {
        return juce::String ("<CorvanePreset format=\"1\" product=\"com.corvane.wendal\"><Info name=\"" + name + "\"/>"
                                                                                                                 "<Parameters><Param id=\"mix\" value=\"1\"/></Parameters></CorvanePreset>");
    };
    // Returns the loaded name, or an empty string after a refusal. The two cannot be confused,
    // because a preset without a name is itself refused.
    const auto load = [&] (const juce::String& text, juce::String& error)
    {
        PresetData data;
        corvane::test::writeRaw (file, "<?xml version=\"1.0\"?>\n" + text);
        return loadPresetFile (file, expectation, data, error) ? data.info.name : juce::String();
    };

    // A DOCTYPE that declares no entity and names no outside file is skipped; a reference
    // to an entity it does not have is an error.
    for (const auto& doctype : { juce::String ("<!DOCTYPE CorvanePreset>"),
                                 juce::String ("<!DOCTYPE CorvanePreset [ <!ELEMENT CorvanePreset ANY> <!ATTLIST Info name CDATA \"Default\"> ]>") })
    {
        // Each DOCTYPE is tried with three documents: a plain name, a reference to an undeclared
        // entity, and an Info without the name attribute.
        juce::String error;
        EXPECT_EQ (load (doctype + "\n" + withName ("Pad"), error), "Pad") << error;
        EXPECT_EQ (load (doctype + "\n" + withName ("&secret;"), error), "");
        EXPECT_EQ (error, "The file is damaged or not a preset (undefined entity).");
        // A default that the DTD declares is not part of the document.
        EXPECT_EQ (load (doctype + "\n" + withName ("").replace ("<Info name=\"\"/>", "<Info/>"), error), "");
        // The second DOCTYPE declares "Default" for this attribute. Had the reader applied it, the
        // load would have returned that name and not failed.
        EXPECT_EQ (error, "The preset has no name.");
    }

    // Outside files and entity declarations are refused before anything is read or expanded.
    const std::pair<juce::String, juce::String> refused[] = {
        { "<!DOCTYPE CorvanePreset SYSTEM \"" + secret.getFullPathName() + "\">", "document is not standalone" },
        { "<!DOCTYPE CorvanePreset SYSTEM \"secret.dtd\">", "document is not standalone" },
        { "<!DOCTYPE CorvanePreset SYSTEM \"/dev/zero\">", "document is not standalone" },
        { "<!DOCTYPE CorvanePreset [ <!ENTITY % p SYSTEM \"/dev/zero\"> %p; <!ENTITY secret \"Stolen\"> ]>", "entity declarations are not accepted" },
        // Would inject elements past the nesting check.
        { "<!DOCTYPE CorvanePreset [ <!ENTITY secret \"" + juce::String::repeatedString ("<b>", 60000) + "\"> ]>", "entity declarations are not accepted" },
    };
    // Each DOCTYPE is paired with a name that uses the entity and one that does not, because the
    // refusal must not depend on the entity being used. /dev/zero has no end, so a parser that
    // opened it would hang the test or run out of memory.
    for (const auto& [doctype, reason] : refused)
        for (const auto& name : { "Pad", "&secret;" })
        {
            juce::String error;
            EXPECT_EQ (load (doctype + "\n" + withName (name), error), "");
            // The text is shortened because one of the rows holds 60000 nested tags, 180000
            // characters.
            EXPECT_EQ (error, "The file is damaged or not a preset (" + reason + ").") << doctype.substring (0, 80);
        }
}

// Separates the two sides of well-formedness: damaged markup fails with the parser's own reason in
// brackets, and unusual but valid markup loads with its value intact.
TEST (PresetFileFormat, MalformedMarkupIsRefusedAndWellFormedMarkupRead)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto expectation = corvane::test::expectationFor (processor);
    const auto file = home.folder().getChildFile ("p.cvpreset");
    // Only the opening tag. Each row adds its own ending, so a row can also leave it open or close
    // it wrongly.
    const auto root = juce::String ("<CorvanePreset format=\"1\" product=\"com.corvane.wendal\">");
    const auto body = juce::String ("<Info name=\"Pad\"/><Parameters><Param id=\"mix\" value=\"2\"/></Parameters>");

    // Several rows put a damaged Info in front of the complete body. A reader that stepped over
    // the damage would still find a whole preset there and load it, so these rows show that the
    // first error ends the parse.
    const std::pair<juce::String, juce::String> refused[] = {
        { root + body + juce::String::repeatedString ("&", 200000) + "</CorvanePreset>", "not well-formed (invalid token)" },
        { root + "<Info name=\"&unknown;\"/>" + body + "</CorvanePreset>", "undefined entity" },
        { root + "<Info name=\"a&#0;b\"/>" + body + "</CorvanePreset>", "reference to invalid character number" },
        { root + "<Info name=\"&#x110000;\"/>" + body + "</CorvanePreset>", "reference to invalid character number" },
        { root + "<Info name=\"&#1a;\"/>" + body + "</CorvanePreset>", "not well-formed (invalid token)" },
        { root + "<Info name=Pad/>" + body + "</CorvanePreset>", "not well-formed (invalid token)" },
        { root + "<Info name=\"Pad\" name=\"Again\"/>" + body + "</CorvanePreset>", "duplicate attribute" },
        { root + "<Info name=\"Pad/>", "unclosed token" },
        { root + "<!-- open" + body, "unclosed token" },
        { root + "<![CDATA[ open" + body, "unclosed CDATA section" },
        { root + body + "</Other>", "mismatched tag" },
        { root + body + "</CorvanePreset", "unclosed token" },
        { root + "<?xml version=\"1.0\"?>" + body + "</CorvanePreset>", "XML or text declaration not at start of entity" },
    };
    for (const auto& [text, reason] : refused)
    {
        corvane::test::writeRaw (file, text);
        PresetData data;
        juce::String error;
        // Shortened again, since the first row is a run of 200000 ampersands.
        EXPECT_FALSE (loadPresetFile (file, expectation, data, error)) << text.substring (0, 120);
        EXPECT_EQ (error, "The file is damaged or not a preset (" + reason + ").") << text.substring (0, 120);
    }

    // What a well-formed document may hold is read, and what follows the document element
    // is not looked at.
    const juce::String accepted[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand --><?pi x?>\n" + root + "<?p?>text\n<!-- c -->" + body + "</CorvanePreset>",
        "\n  <?xml version=\"1.0\" encoding=\"UTF-16\"?>" + root + body + "</CorvanePreset>",
        root + "<Info name=\"Pad\" category = \'a&apos;&amp;&#x41;&#66;\'/>"
            + "<Parameters>text &lt;&gt;&quot; <![CDATA[ <not/> & ]]><Param id=\"mix\" value=\"2\"/></Parameters></CorvanePreset>",
        root + body + "</CorvanePreset>" + "<after/><?x?>trailing & junk </unmatched>",
    };
    // The rows mix comments, processing instructions, loose text, CDATA and character references
    // around the same parameter. "<not/>" inside CDATA must stay text, and blanks may come before
    // the XML declaration, whereas a declaration inside the root is refused above.
    for (const auto& text : accepted)
    {
        corvane::test::writeRaw (file, text);
        PresetData data;
        juce::String error;
        EXPECT_TRUE (loadPresetFile (file, expectation, data, error)) << error << " in " << text.substring (0, 120);
        // The extra parentheses are needed: without them the macro would split its arguments at
        // the comma between the template types.
        EXPECT_EQ (data.values, (std::map<juce::String, float> { { "mix", 2.0f } }));
    }
}

// Guards the gap between writer and reader: whatever the writer puts out for odd characters, the
// reader must take back, or a preset could be saved and then not opened.
TEST (PresetFileFormat, EveryCharacterTheWriterEscapesReadsBack)
{
    // The dependency writes control characters and the lone surrogates of damaged text as
    // character references that XML itself does not allow.
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("p.cvpreset");

    // The letters at both ends protect the control characters between them, as tabs and line
    // breaks at the edge of the field would be trimmed away.
    juce::String description ("a");
    // Starts at 1 because a zero character would end the string. The result is 34 characters long,
    // far below the limit of 600, so nothing is cut.
    for (juce::juce_wchar c = 1; c < 32; ++c)
        description += juce::String::charToString (c);
    description += juce::String::charToString (0xfdd5) + "z";

    PresetData data;
    data.info = { "Pad", "Wide", description, {}, {} };
    data.values["mix"] = 1.0f;
    // The product must match for the load to succeed. The product name and plugin version stay
    // unset, and the load accepts that.
    data.product = "com.corvane.wendal";
    // The same kind of characters in the extra state, which takes a different way through the
    // reader than the Info fields and is not cleaned like the name.
    data.extras.setProperty ("text", "x" + juce::String::charToString (0x7f) + juce::String::charToString (0x1b) + "y", nullptr);
    data.extras.appendChild (juce::ValueTree ("Node"), nullptr);

    juce::String error;
    ASSERT_TRUE (writeTextFileSafely (file, presetToString (data), error)) << error;
    PresetData read;
    ASSERT_TRUE (loadPresetFile (file, corvane::test::expectationFor (processor), read, error)) << error;
    // U+FDD5 is one of the carriers and comes back as the control it stands for.
    EXPECT_EQ (read.info.description, description.replace (juce::String::charToString (0xfdd5), juce::String::charToString (5)));
    EXPECT_EQ (read.extras["text"].toString(), data.extras["text"].toString());

    // A lone surrogate (what damaged UTF-8 decodes to) reads as the replacement character.
    corvane::test::writeRaw (file, corvane::test::presetText ("<Param id=\"mix\" value=\"1\"/>", "<Info name=\"P&#55296;d\" category=\"\"/>"));
    // 55296 is 0xd800, the first of the surrogates. The reference is written out by hand so that
    // it reaches the reader exactly like this.
    ASSERT_TRUE (loadPresetFile (file, corvane::test::expectationFor (processor), read, error)) << error;
    // sanitiseField drops lone surrogates, so a result of "Pd" would mean that the cleaning saw it
    // first. The replacement happens earlier, while parsing, and the replacement character is
    // kept.
    EXPECT_EQ (read.info.name, "P" + juce::String::charToString (0xfffd) + "d");
}

// Checks that the limit is inclusive: a file of exactly maxPresetFileBytes loads, and one byte
// more is refused by its size.
TEST (PresetFileFormat, SizeLimitAtItsBoundary)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("big.cvpreset");
    const auto text = corvane::test::presetText ("<Param id=\"mix\" value=\"1\"/>");

    // A valid preset padded with trailing blanks to exactly the limit, then one byte more.
    for (const auto extra : { 0, 1 })
    {
        {
            // A FileOutputStream adds to a file that already exists, so without the deletion the
            // second pass would go on after the first one's bytes.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            out << text;
            // Counts bytes, not characters, because the limit is in bytes. A text of n bytes is
            // followed by max - n + extra blanks, which gives max + extra. Blanks after the root
            // element do not disturb the parser.
            out.writeRepeatedByte (' ', (size_t) (maxPresetFileBytes - text.getNumBytesAsUTF8() + (juce::int64) extra));
        }
        // The stream is closed by the end of its block, so all its bytes are on disk before the
        // size is taken.
        ASSERT_EQ (file.getSize(), maxPresetFileBytes + extra);

        PresetData data;
        juce::String error;
        EXPECT_EQ (loadPresetFile (file, corvane::test::expectationFor (processor), data, error), extra == 0) << error;
        EXPECT_EQ (error, extra == 0 ? juce::String() : juce::String ("The file is too large to be a preset."));
    }
}

// Checks that the depth limit is inclusive, as the size test does for the length.
TEST (PresetFileFormat, NestingLimitAtItsBoundary)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto file = home.folder().getChildFile ("deep.cvpreset");

    // The root is level 1 and "Extras" level 2; the nodes inside fill up the rest.
    for (const auto depth : { maxXmlElementDepth, maxXmlElementDepth + 1 })
    {
        // Two levels are already used, so a depth of d needs d - 2 nested nodes. For a limit of
        // 10, for example, 8 nodes reach it and 9 go past it.
        const auto inner = depth - 2;
        // Each node has an attribute holding "/>" in quotes. A depth count that looked for tag
        // ends without regard to quotes would take every node as closed and miss the nesting.
        const auto text = "<CorvanePreset format=\"1\" product=\"com.corvane.wendal\"><Info name=\"Deep\"/>"
                          "<Parameters><Param id=\"mix\" value=\"1\"/></Parameters><Extras>"
            + juce::String::repeatedString ("<n a=\"/>\">", inner) + juce::String::repeatedString ("</n>", inner)
            + "</Extras></CorvanePreset>";
        corvane::test::writeRaw (file, text);

        PresetData data;
        juce::String error;
        const bool accepted = loadPresetFile (file, corvane::test::expectationFor (processor), data, error);
        // The nodes lie inside one another, so an accepted tree has exactly one direct child
        // however deep it goes.
        EXPECT_EQ (accepted, depth == maxXmlElementDepth) << depth;
        if (accepted)
            EXPECT_EQ (data.extras.getNumChildren(), 1);
        else
            EXPECT_EQ (error, "The file is damaged or not a preset (elements nested too deeply).");
    }
}
