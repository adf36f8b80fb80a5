/*
 * Checks how plug-in state is saved to and restored from binary blobs that wrap XML: the parameter
 * values, the current preset with its baseline, the program number and the state version. The
 * tests either save from one processor and restore into another, or build the XML by hand to
 * control each attribute. The baseline holds the values the preset itself had, and comparing it
 * with the current values decides whether the preset counts as modified. A blob that is refused
 * has to leave the processor exactly as it was.
 */
#include "presets/PresetTestSupport.h"
#include "support/TempHome.h"

#include "WendalProcessor.h"

using namespace corvane::test;
using orl::presets::PresetKind;

namespace
{
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // Gives null when the blob lacks a valid header or its text does not parse as XML.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** A state of the 40-preset tester with the given root attributes and mix at 42 %. */
juce::MemoryBlock testerState (const juce::StringPairArray& attributes, const juce::String& tag = "ORLState")
{
    juce::XmlElement root (tag);
    for (const auto& name : attributes.getAllKeys())
        root.setAttribute (name, attributes[name]);
    // Only mix is written, so reading 42 after a restore shows that the blob was taken in.
    auto* mix = root.createNewChildElement ("PARAM");
    mix->setAttribute ("id", "mix");
    mix->setAttribute ("value", 42.0);
    return blobOf (root);
}
} // namespace

TEST (SavedState, roundTripRestoresValuesPresetBaselineAndProgram)
{
    // Declared before the processors, so the temporary HOME is in place before they are built and
    // outlives them.
    TempHome home;
    wendal::WendalProcessor first;
    auto& manager = *first.getPresetManager();
    manager.loadFactoryPreset (10);
    // Editing after the load leaves the baseline at the preset's own values, so the saved state is
    // a modified preset.
    setReal (first, "mix", 80.0f);
    param (first, "bypass").setValueNotifyingHost (1.0f);
    const auto blob = saveState (first);

    const auto xml = xmlOf (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ORLState");
    EXPECT_EQ (xml->getStringAttribute ("presetKey"), "factory:Worn Cassette");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Worn Cassette");
    EXPECT_EQ (xml->getStringAttribute ("program"), "10");
    EXPECT_EQ (xml->getStringAttribute ("orlStateVersion"), "1");
    EXPECT_EQ (xml->getStringAttribute ("orlPluginVersion"), "1.0.0");
    // The baseline is expected as the last child, after the parameters.
    auto* baseline = xml->getChildElement (xml->getNumChildElements() - 1);
    ASSERT_TRUE (baseline->hasTagName ("PresetBaseline"));
    EXPECT_EQ (xml->getNumChildElements(), 6) << "five parameters and the baseline";
    juce::StringArray names;
    for (int i = 0; i < baseline->getNumAttributes(); ++i)
        names.add (baseline->getAttributeName (i));
    // The names are compared in order. bypass is one of the five saved parameters but has no entry
    // in the baseline.
    EXPECT_EQ (names, (juce::StringArray { "depth", "mix", "output", "rate", "cvExtrasFingerprint" }));
    // The baseline keeps the preset's own mix of 100, converted to the 0 to 1 range, and not the
    // edited 80.
    EXPECT_EQ (baseline->getDoubleAttribute ("mix"), (double) param (first, "mix").convertTo0to1 (100.0f));
    EXPECT_EQ (baseline->getStringAttribute ("cvExtrasFingerprint"), "");

    wendal::WendalProcessor second;
    restoreState (second, blob);
    EXPECT_EQ (normalisedValues (second), normalisedValues (first));
    const auto a = manager.currentPreset(), b = second.getPresetManager()->currentPreset();
    EXPECT_EQ (b.key, a.key);
    EXPECT_EQ (b.name, a.name);
    EXPECT_EQ (b.kind, a.kind);
    EXPECT_EQ (b.factoryIndex, a.factoryIndex);
    EXPECT_EQ (b.baseline, a.baseline);
    EXPECT_EQ (second.getCurrentProgram(), 10);
    EXPECT_TRUE (second.getPresetManager()->isModified());

    // Saving the restored state must give the same bytes, so repeated saving and restoring cannot
    // drift.
    const auto again = saveState (second);
    EXPECT_EQ (again, blob);
}

TEST (SavedState, restoreRebuildsTheCurrentPreset)
{
    TempHome home;
    // A key that resolves wins over the program: "factory:Preset 9" with program 2 gives preset 9.
    // Without a key, a program inside the table picks the factory preset. A user key is kept as
    // given, with factory index -1. A key that names nothing selects no preset but keeps the
    // program, as 12 does. A program outside 0 to 39 also selects nothing and is clamped when
    // reported, so 40 becomes 39 and -5 becomes 0, while "abc" reads as 0 and does select preset
    // 0.
    const struct
    {
        const char* key;
        const char* program;
        const char* expectedKey;
        int kind, factoryIndex, currentProgram;
    } cases[] = {
        { nullptr, "3", "factory:Preset 3", PresetKind::factory, 3, 3 },
        { "", "3", "factory:Preset 3", PresetKind::factory, 3, 3 },
        { "user:Pad.cvpreset", "-1", "user:Pad.cvpreset", PresetKind::user, -1, 0 },
        { "user:Pad.cvpreset", "7", "user:Pad.cvpreset", PresetKind::user, -1, 7 },
        { "factory:Missing", "12", "", PresetKind::factory, -1, 12 },
        { "factory:Preset 9", "2", "factory:Preset 9", PresetKind::factory, 9, 9 },
        { "junk", "5", "", PresetKind::factory, -1, 5 },
        { nullptr, nullptr, "", PresetKind::factory, -1, 0 },
        { nullptr, "40", "", PresetKind::factory, -1, 39 },
        { nullptr, "99999999999", "", PresetKind::factory, -1, 39 },
        { nullptr, "-2147483648", "", PresetKind::factory, -1, 0 },
        { nullptr, "-5", "", PresetKind::factory, -1, 0 },
        { nullptr, "abc", "factory:Preset 0", PresetKind::factory, 0, 0 },
    };
    for (const auto& c : cases)
    {
        PresetProcessor processor;
        processor.startPresets (PresetProcessor::table (40));
        auto& manager = processor.presets();
        // The edit to mix still counts as unsaved after preset 21 is loaded, as the assertion
        // confirms. The check further down that nothing is unsaved can therefore pass only if the
        // restore clears it.
        manager.loadFactoryPreset (20);
        setReal (processor, "mix", 99.0f);
        manager.loadFactoryPreset (21);
        ASSERT_TRUE (manager.hasUnsavedEdits());

        juce::StringPairArray attributes;
        if (c.key != nullptr)
            attributes.set ("presetKey", c.key);
        if (c.program != nullptr)
            attributes.set ("program", c.program);
        attributes.set ("presetName", "Saved Name");
        attributes.set ("orlStateVersion", "1");
        restoreState (processor, testerState (attributes));

        const auto current = manager.currentPreset();
        const auto label = juce::String ("key ") + (c.key ? c.key : "(none)") + " program " + (c.program ? c.program : "(none)");
        EXPECT_EQ (current.key, c.expectedKey) << label;
        EXPECT_EQ (current.kind, c.kind) << label;
        EXPECT_EQ (current.factoryIndex, c.factoryIndex) << label;
        // testerState() writes no baseline element, so there is nothing to fill the baseline from.
        EXPECT_TRUE (current.baseline.empty()) << label;
        EXPECT_EQ (processor.getCurrentProgram(), c.currentProgram) << label;
        EXPECT_FALSE (manager.hasUnsavedEdits()) << label;
        EXPECT_NEAR (realValue (processor, "mix"), 42.0f, 1e-4f) << label;
        // The saved name is checked only where the blob has a key and that key led to a preset.
        if (c.key != nullptr && juce::String (c.key).isNotEmpty() && current.key.isNotEmpty())
            EXPECT_EQ (current.name, "Saved Name") << label;
    }

    // Without a table: always program 0.
    PresetProcessor empty;
    // With no presets no program is valid, so the saved 4 is reported as 0 and no preset is
    // selected.
    empty.startPresets ({});
    juce::StringPairArray attributes;
    attributes.set ("program", "4");
    restoreState (empty, testerState (attributes));
    EXPECT_EQ (empty.getCurrentProgram(), 0);
    EXPECT_EQ (empty.presets().currentPreset().key, "");
}

TEST (SavedState, baselineComesBackAndDecidesModified)
{
    TempHome home;
    PresetProcessor processor;
    processor.startPresets (PresetProcessor::table (4));

    juce::XmlElement root ("ORLState");
    root.setAttribute ("presetKey", "user:Lost.cvpreset");
    root.setAttribute ("presetName", "Lost");
    root.setAttribute ("program", -1);
    auto* tone = root.createNewChildElement ("PARAM");
    tone->setAttribute ("id", "tone");
    tone->setAttribute ("value", 0.25);
    auto* baseline = root.createNewChildElement ("PresetBaseline");
    baseline->setAttribute ("tone", 0.25);
    baseline->setAttribute ("mix", 0.5);
    baseline->setAttribute ("depth", 0.3);
    // A value that is not a finite number loses its whole entry, so the baseline expected below
    // has four values and none for output.
    baseline->setAttribute ("output", "nan");
    baseline->setAttribute ("gone", 0.9);
    // Stored beside the values, but it comes back in a field of its own and not in the map.
    baseline->setAttribute ("cvExtrasFingerprint", "fp");
    restoreState (processor, blobOf (root));

    const auto current = processor.presets().currentPreset();
    EXPECT_EQ (current.kind, PresetKind::user);
    EXPECT_EQ (current.extrasFingerprint, "fp");
    EXPECT_EQ (current.baseline, (std::map<juce::String, float> { { "depth", 0.3f }, { "gone", 0.9f }, { "mix", 0.5f }, { "tone", 0.25f } }));
    // "output" has no usable baseline value, so the preset cannot claim to be unchanged.
    EXPECT_TRUE (processor.presets().isModified());

    // A user key is taken without looking at the file; saving it reports the missing file.
    const auto saved = processor.presets().save();
    EXPECT_EQ (saved.status, orl::presets::PresetStatus::notFound);
    EXPECT_EQ (saved.message, "The preset file no longer exists. Use Save As.");
}

TEST (SavedState, versionsAndMigration)
{
    TempHome home;
    const struct
    {
        const char* version;
        // The versions that migration is expected to be called with. A missing version counts as
        // 0, versions below 1 are passed on as they stand, even -3, and 1 or above, such as 7,
        // causes no call.
        std::vector<int> migrated;
    } cases[] = { { nullptr, { 0 } }, { "0", { 0 } }, { "1", {} }, { "7", {} }, { "-3", { -3 } } };
    for (const auto& c : cases)
    {
        PresetProcessor processor;
        processor.startPresets (PresetProcessor::table (2));
        juce::StringPairArray attributes;
        if (c.version != nullptr)
            attributes.set ("orlStateVersion", c.version);
        restoreState (processor, testerState (attributes));
        EXPECT_EQ (processor.migratedFrom, c.migrated) << (c.version ? c.version : "(none)");
        EXPECT_NEAR (realValue (processor, "mix"), 42.0f, 1e-4f) << "installed unchanged";
        // Whatever version came in, the next save is stamped 1, so a state that was migrated once
        // is not migrated again.
        EXPECT_EQ (xmlOf (saveState (processor))->getStringAttribute ("orlStateVersion"), "1");
    }
}

TEST (SavedState, badBlobsLeaveTheStateAlone)
{
    TempHome home;
    PresetProcessor reference;
    reference.startPresets (PresetProcessor::table (8));
    const auto good = saveState (reference);

    // Builds a blob by hand from the magic number, a length and the text with its terminating
    // null. The caller picks the length, so it can disagree with the text that follows.
    auto withMagic = [] (juce::int32 length, const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt (length);
        out.writeString (text);
        return out.getMemoryBlock();
    };
    juce::MemoryBlock randomBytes (512);
    // The fixed seed keeps the random cases the same on each run.
    juce::Random (7).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    juce::MemoryBlock magicThenRandom = withMagic (500, {});
    magicThenRandom.append (randomBytes.getData(), randomBytes.getSize());
    const auto text = xmlOf (good)->toString();
    // Declares only half of the text's bytes although all of them follow, so a reader that honours
    // the length stops in the middle of the document.
    const auto truncated = withMagic (text.getNumBytesAsUTF8() / 2, text);

    // Blobs built from this carry preset 1 and mix 42, so accepting one by mistake would show in
    // both the key and the values.
    juce::StringPairArray lower;
    lower.set ("presetKey", "factory:Preset 1");

    // The last case nests 200000 elements, deep enough that a reader calling itself once per level
    // could run out of stack. It has to be refused like the others, without a crash.
    const struct
    {
        const char* what;
        juce::MemoryBlock blob;
    } cases[] = {
        { "empty", {} },
        { "four bytes", juce::MemoryBlock ("VC2!", 4) },
        { "random bytes", randomBytes },
        { "magic then random bytes", magicThenRandom },
        { "magic with zero length", withMagic (0, text) },
        { "magic with negative length", withMagic (-20, text) },
        { "truncated xml", truncated },
        { "another root", testerState (lower, "OtherState") },
        { "root with a prefix", testerState (lower, "x:ORLState") },
        { "xml text without the wrapper", juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) },
        { "elements nested far too deep",
          withMagic (1 << 30, "<ORLState>" + juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000) + "</ORLState>") },
    };
    for (const auto& c : cases)
    {
        PresetProcessor processor;
        processor.startPresets (PresetProcessor::table (8));
        // Starts from an edited preset and not from a fresh processor, so a reset to defaults
        // would be noticed as well as a partial restore.
        processor.presets().loadFactoryPreset (5);
        setReal (processor, "mix", 33.0f);
        const auto values = normalisedValues (processor);
        const auto record = processor.presets().currentPreset();
        const auto before = saveState (processor);

        restoreState (processor, c.blob);
        // A null pointer with a positive size must change nothing either.
        processor.setStateInformation (nullptr, 100);

        EXPECT_EQ (normalisedValues (processor), values) << c.what;
        EXPECT_EQ (processor.presets().currentPreset().key, record.key) << c.what;
        EXPECT_EQ (processor.presets().currentPreset().baseline, record.baseline) << c.what;
        EXPECT_EQ (processor.getCurrentProgram(), 5) << c.what;
        // Comparing whole saved blobs also covers saved fields that the checks above do not name,
        // such as the preset name.
        EXPECT_EQ (saveState (processor), before) << c.what;
    }

    // A wrong length that overstates the data reads what is there; the root in another case is ours.
    PresetProcessor processor;
    processor.startPresets (PresetProcessor::table (8));
    const auto lowerText = xmlOf (testerState (lower, "orlstate"))->toString();
    // The length claims 2^30 bytes, far more than follow, yet this blob is accepted where the
    // understated length above was refused.
    restoreState (processor, withMagic (1 << 30, lowerText));
    EXPECT_NEAR (realValue (processor, "mix"), 42.0f, 1e-4f);
    EXPECT_EQ (processor.presets().currentPreset().key, "factory:Preset 1");
    // The lower-case tag is not carried over; a new save writes the usual spelling.
    EXPECT_EQ (xmlOf (saveState (processor))->getTagName(), "ORLState");

    // A processing instruction followed by text inside an element must not stall the reader;
    // whether the reader accepts such a document is its own rule.
    restoreState (processor, withMagic (1 << 30, "<ORLState><?p?>text<PARAM id=\"mix\" value=\"17\"/></ORLState>"));
    const auto mix = realValue (processor, "mix");
    // A mix of 42 is left over from the previous restore and means the document was refused; 17
    // means it was accepted.
    EXPECT_TRUE (std::abs (mix - 42.0f) < 1e-4f || std::abs (mix - 17.0f) < 1e-4f) << mix;
}

TEST (SavedState, unreadableParameterValuesInstallTheDefault)
{
    TempHome home;
    // None of these gives a finite number; 1e999, for example, is written as a number but is
    // beyond the range of a double.
    const char* values[] = { "nan", "NaN", "inf", "-inf", "1e999", "abc", "", "  " };
    for (const auto* value : values)
    {
        PresetProcessor processor;
        processor.startPresets (PresetProcessor::table (2));
        // Moves output away from 0 first, so that reading 0 afterwards proves the default was
        // installed and the old value was not simply kept.
        setReal (processor, "output", 6.0f);
        setReal (processor, "mix", 70.0f);

        juce::XmlElement root ("ORLState");
        for (const auto* id : { "tone", "mix", "depth", "output" })
        {
            auto* p = root.createNewChildElement ("PARAM");
            p->setAttribute ("id", id);
            // Only output gets the bad text. The others get 0.4 in real units, so mix must read
            // 0.4 and not 40, and one bad value must not spoil its neighbours.
            p->setAttribute ("value", juce::String (id) == "output" ? juce::String (value) : juce::String ("0.4"));
        }
        restoreState (processor, blobOf (root));

        // Goes through all the parameters, not just the four that the blob names.
        for (auto* p : processor.getParameters())
            EXPECT_TRUE (std::isfinite (p->getValue())) << value;
        EXPECT_NEAR (realValue (processor, "output"), 0.0f, 1e-4f) << value;
        EXPECT_NEAR (realValue (processor, "tone"), 0.4f, 1e-6f) << value;
        EXPECT_NEAR (realValue (processor, "mix"), 0.4f, 1e-4f) << value;
    }
}

TEST (SavedState, processorWithoutPresetsWritesParametersAndVersionsOnly)
{
    TempHome home;
    // startPresets() is not called here, so there is no preset key, name or program to save. The
    // count of two attributes below confirms that none of them is written.
    PresetProcessor processor;
    const auto xml = xmlOf (saveState (processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getStringAttribute ("orlStateVersion"), "1");
    EXPECT_EQ (xml->getNumChildElements(), 5);
    EXPECT_EQ (xml->getChildByName ("PresetBaseline"), nullptr);

    setReal (processor, "mix", 12.0f);
    PresetProcessor other;
    // Parameter values must still carry over when neither side has presets, and the program then
    // reads 0.
    restoreState (other, saveState (processor));
    EXPECT_NEAR (realValue (other, "mix"), 12.0f, 1e-4f);
    EXPECT_EQ (other.getCurrentProgram(), 0);
}
