/*
 * Restores hand-made and recorded states into fresh plug-ins and checks what the parameters play,
 * which preset is current and what the next save holds. The usual path is a blob from a fixture or
 * from edited XML, then restoreState, then saveState, whose result is read as XML or fed to
 * another new instance. Several tests compare saves as whole blobs, so a restore followed by a
 * save must reproduce its input exactly. The last test runs its cases on every processor from
 * allProcessors(); the others use one plug-in.
 */
#include "StateTestSupport.h"

#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using namespace corvane::test;

namespace
{
// A file that cannot be read is a non-fatal failure: the test goes on with whatever the block
// holds, so look at this message first when later checks fail too.
juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (juce::File (CORVANE_STATE_FIXTURES).getChildFile (name).loadFileAsData (block)) << name;
    return block;
}

// Gives an empty pointer if no maker carries this name. The tests dereference the result at once,
// so the entry has to stay in allProcessors().
std::unique_ptr<orl::ProcessorBase> makeWendal()
{
    for (const auto& maker : allProcessors())
        if (juce::String (maker.name) == "Wendal")
            return maker.make();
    return {};
}

// getValue() is normalised to 0..1; this converts it to the parameter's own units, the ones the
// PARAM elements hold.
float realValue (juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getValue());
}

// An empty id counts every child with the tag. The condition groups as (no id asked for, or id
// equal) ? 1 : 0.
int countChildren (const juce::XmlElement& xml, const juce::String& tag, const juce::String& id = {})
{
    int n = 0;
    for (auto* child : xml.getChildWithTagNameIterator (tag))
        n += id.isEmpty() || child->getStringAttribute ("id") == id ? 1 : 0;
    return n;
}

// Returns the first match in child order, or nullptr. The element still belongs to xml, so the
// pointer is valid only as long as xml keeps it.
juce::XmlElement* paramElement (juce::XmlElement& xml, const juce::String& id)
{
    for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}
} // namespace

TEST (SavedState, ABaselineCarryingAParameterIdDoesNotStandInForTheParameter)
{
    auto processor = makeWendal();
    auto* depth = rangedParameter (*processor, "depth");
    restoreState (*processor, fixture ("wendal-state-baseline-with-parameter-id.bin"));
    EXPECT_NEAR (realValue (*depth), 50.0f, 1e-4f) << "Depth comes from its PARAM element, not the baseline's 40";

    // Later changes of Depth reach what the host saves, and a reopen plays them.
    for (const auto value : { 64.0f, 12.0f })
    {
        // Two different values in a row: the second save must hold 12, not the 64 written in the
        // first round.
        depth->setValueNotifyingHost (depth->convertTo0to1 (value));
        const auto saved = saveState (*processor);
        const auto xml = xmlOf (saved);
        ASSERT_NE (xml, nullptr);
        // Fatal on purpose, since paramElement returns nullptr without an entry and is
        // dereferenced next. A count of 2 would also leave open which entry a reader takes.
        ASSERT_EQ (countChildren (*xml, "PARAM", "depth"), 1);
        EXPECT_NEAR (paramElement (*xml, "depth")->getDoubleAttribute ("value"), value, 1e-4);
        EXPECT_EQ (countChildren (*xml, "PresetBaseline"), 1);

        auto reopened = makeWendal();
        restoreState (*reopened, saved);
        EXPECT_NEAR (realValue (*rangedParameter (*reopened, "depth")), value, 1e-4f);
        // The reopened instance has to save the very same bytes, so a reopen neither adds nor
        // reorders anything.
        EXPECT_EQ (saveState (*reopened), saved);
    }
}

TEST (SavedState, ElementsThatAreNoParameterKeepWhatTheyCarry)
{
    // Elements that carry a parameter's ID without being its PARAM element, with and without
    // a value of their own, beside the fixture's baseline (id="depth", value="40.0").
    auto xml = xmlOf (fixture ("wendal-state-baseline-with-parameter-id.bin"));
    ASSERT_NE (xml, nullptr);
    // An empty value leaves the attribute out altogether, so the marker for "mix" has only an id
    // and a label. The label shows that attributes a parameter does not use survive as well.
    const auto marker = [] (const juce::String& id, const juce::String& value)
    {
        juce::XmlElement element ("Marker");
        element.setAttribute ("id", id);
        if (value.isNotEmpty())
            element.setAttribute ("value", value);
        element.setAttribute ("label", "kept");
        return element;
    };
    const juce::XmlElement markers[] = { marker ("depth", "7"), marker ("mix", {}) };
    // The parent takes ownership of a child it is given, so copies go in and the originals stay
    // for the comparison below.
    for (const auto& m : markers)
        xml->addChildElement (new juce::XmlElement (m));

    auto processor = makeWendal();
    restoreState (*processor, blobOf (*xml));
    // Neither the marker's 7 nor the baseline's 40 may win over the PARAM element's 50.
    EXPECT_NEAR (realValue (*rangedParameter (*processor, "depth")), 50.0f, 1e-4f);

    const auto saved = xmlOf (saveState (*processor));
    ASSERT_NE (saved, nullptr);
    for (const auto& m : markers)
    {
        ASSERT_EQ (countChildren (*saved, "Marker", m.getStringAttribute ("id")), 1);
        // With false the order of the attributes counts too, so the marker must come back exactly
        // as it was written.
        for (auto* child : saved->getChildWithTagNameIterator ("Marker"))
            if (child->getStringAttribute ("id") == m.getStringAttribute ("id"))
                EXPECT_TRUE (child->isEquivalentTo (&m, false)) << child->toString().toStdString();
    }
    auto* baseline = saved->getChildByName ("PresetBaseline");
    ASSERT_NE (baseline, nullptr);
    // The baseline keeps its own 40 although the parameter with the same id plays 50.
    EXPECT_NEAR (baseline->getDoubleAttribute ("value"), 40.0, 1e-9) << baseline->toString().toStdString();
}

TEST (SavedState, SeveralBaselinesReadAsOneAndSaveAsOne)
{
    auto blob = fixture ("wendal-state-three-baselines.bin");
    juce::MemoryBlock previous;
    // Round 0 reads the fixture; rounds 1 to 3 each read the save of the round before. From round
    // 1 on, previous is therefore also the input, and the save must equal it.
    for (int reopen = 0; reopen < 4; ++reopen)
    {
        auto processor = makeWendal();
        restoreState (*processor, blob);
        auto& manager = *processor->getPresetManager();
        EXPECT_EQ (manager.currentPreset().key, "factory:Worn Cassette") << reopen;
        // The first baseline matches the saved values; the two stale ones would not.
        EXPECT_NEAR (manager.currentPreset().baseline.at ("depth"), 0.22f, 1e-6f) << reopen;
        // Modified here would mean that the baseline in use differs from the restored values, as
        // with one of the stale ones.
        EXPECT_FALSE (manager.isModified()) << "reopen " << reopen;

        blob = saveState (*processor);
        const auto xml = xmlOf (blob);
        ASSERT_NE (xml, nullptr);
        // Already the first save holds a single baseline, though its input held three.
        EXPECT_EQ (countChildren (*xml, "PresetBaseline"), 1) << reopen;
        if (reopen > 0)
            EXPECT_EQ (blob, previous) << "reopen " << reopen << " saved something else";
        previous = blob;
    }
}

TEST (SavedState, PresetFieldsThatNameNoPresetReopenAsTheyRestored)
{
    auto processor = makeWendal();
    const auto base = xmlOf (saveState (*processor));
    ASSERT_NE (base, nullptr);
    const auto count = processor->getNumPrograms();

    // A program outside the table is limited to it (99 gives count - 1, -7 gives 0) and yields no
    // key. With an empty key, a program inside the table supplies it, as 4 does. A key that names
    // a missing factory preset comes back empty while its program, 12, stays.
    const struct
    {
        const char* what;
        const char* key; // nullptr: no presetKey at all
        int program;     // INT_MIN: no program at all
        int expectedProgram;
        const char* expectedKey;
    } cases[] = {
        { "a factory preset that no longer exists", "factory:Gone", 12, 12, "" },
        { "no key and a program beyond the table", "", 99, count - 1, "" },
        { "no key and a negative program", "", -7, 0, "" },
        { "no preset fields", nullptr, INT_MIN, 0, "" },
        { "a user preset", "user:Pad.cvpreset", -1, 0, "user:Pad.cvpreset" },
        { "the program alone", "", 4, 4, "factory:Soft Focus" },
        { "a factory preset", "factory:Worn Cassette", 10, 10, "factory:Worn Cassette" },
    };

    for (const auto& c : cases)
    {
        juce::XmlElement xml (*base);
        // The base is a real save, so its own preset fields go first; otherwise they would fill in
        // for those a case leaves out. presetName is not put back in any case.
        xml.removeAttribute ("presetKey");
        xml.removeAttribute ("program");
        xml.removeAttribute ("presetName");
        // nullptr writes no attribute, while "" writes an empty one; both forms are among the
        // cases.
        if (c.key != nullptr)
            xml.setAttribute ("presetKey", c.key);
        if (c.program != INT_MIN)
            xml.setAttribute ("program", c.program);

        auto blob = blobOf (xml);
        for (int reopen = 0; reopen < 3; ++reopen)
        {
            auto instance = makeWendal();
            // Start from a different program, so that an expected 0, 4, 10 or 12 has to come from
            // the restored state.
            instance->setCurrentProgram (20);
            restoreState (*instance, blob);
            EXPECT_EQ (instance->getCurrentProgram(), c.expectedProgram) << c.what << ", reopen " << reopen;
            EXPECT_EQ (instance->getPresetManager()->currentPreset().key, c.expectedKey) << c.what << ", reopen " << reopen;

            const auto saved = saveState (*instance);
            // Round 0 reads edited XML, which need not match a save byte for byte. Later rounds
            // read a real save and must reproduce it.
            if (reopen > 0)
                EXPECT_EQ (saved, blob) << c.what << ", reopen " << reopen;
            blob = saved;
        }
    }

    // Once a preset is made current, the fields are the record's again.
    auto instance = makeWendal();
    juce::XmlElement gone (*base);
    gone.setAttribute ("presetKey", "factory:Gone");
    gone.setAttribute ("program", 12);
    restoreState (*instance, blobOf (gone));
    // The restored state named a missing preset with program 12; loading preset 3 must replace
    // both fields in the next save.
    instance->getPresetManager()->loadFactoryPreset (3);
    const auto saved = xmlOf (saveState (*instance));
    EXPECT_EQ (saved->getStringAttribute ("presetKey"), "factory:" + instance->getProgramName (3));
    EXPECT_EQ (saved->getIntAttribute ("program"), 3);
}

// The reader's rules for a saved value, on every parameter of every plug-in: text that is no
// number, or no value at all, gives the parameter's default, a value outside the range is
// limited to it (and saved limited), and of two entries for one parameter the last decides.
TEST (SavedState, SavedValuesRestoreByTheReadersRules)
{
    for (const auto& maker : allProcessors())
    {
        auto first = maker.make();
        // Supplies everything except the entries of the parameter under test, which each case
        // writes itself.
        const auto base = xmlOf (saveState (*first));
        ASSERT_NE (base, nullptr);

        for (auto* parameter : first->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            if (ranged == nullptr)
                continue;
            const auto id = ranged->getParameterID();
            const auto range = ranged->getNormalisableRange();
            const auto span = range.end - range.start;
            // A stepped parameter may snap these: in a 0..1 range with steps of 1 they become 0
            // and 1. The cases therefore expect convertTo0to1 of low and high, not 0.25 and 0.75.
            const auto low = ranged->convertFrom0to1 (0.25f), high = ranged->convertFrom0to1 (0.75f);

            // The limits are passed by ten spans plus 1: a range of 0..100 gives 1101 and -1001.
            // The added 1 keeps the value clearly outside even when the span is tiny. An entry
            // without a value still counts as the last one, so it gives the default and not the
            // value before it.
            const struct
            {
                const char* what;
                std::vector<std::optional<juce::String>> values; // one PARAM entry each, in order; none: no value
                float expectedNormalised;
            } cases[] = {
                { "text that is no number", { "abc" }, ranged->getDefaultValue() },
                { "an entry without a value", { std::nullopt }, ranged->getDefaultValue() },
                { "a value, then an entry without one", { juce::String (low), std::nullopt }, ranged->getDefaultValue() },
                { "above the range", { juce::String (range.end + 10.0f * span + 1.0f) }, 1.0f },
                { "below the range", { juce::String (range.start - 10.0f * span - 1.0f) }, 0.0f },
                { "two entries, high last", { juce::String (low), juce::String (high) }, ranged->convertTo0to1 (high) },
                { "two entries, low last", { juce::String (high), juce::String (low) }, ranged->convertTo0to1 (low) },
            };

            for (const auto& c : cases)
            {
                juce::XmlElement xml (*base);
                // Removes and deletes every entry with this id, so that only the case's entries
                // remain. They are appended in order, which makes the case's last value the last
                // in the document.
                while (auto* old = paramElement (xml, id))
                    xml.removeChildElement (old, true);
                for (const auto& value : c.values)
                {
                    auto* entry = xml.createNewChildElement ("PARAM");
                    entry->setAttribute ("id", id);
                    if (value.has_value())
                        entry->setAttribute ("value", *value);
                }

                // Already at the value it will get (and that flushed into its tree), so the
                // install changes nothing and the tree keeps what the reader wrote into it.
                auto restored = maker.make();
                auto* p = rangedParameter (*restored, id);
                p->setValueNotifyingHost (c.expectedNormalised);
                (void) saveState (*restored);
                restoreState (*restored, blobOf (xml));
                EXPECT_NEAR (p->getValue(), c.expectedNormalised, 1e-6f) << maker.name << " " << id << ": " << c.what;

                // What it saves is what it plays, limited to the range, and reopens the same.
                const auto saved = saveState (*restored);
                const auto savedXml = xmlOf (saved);
                ASSERT_NE (savedXml, nullptr);
                for (auto* child : savedXml->getChildWithTagNameIterator ("PARAM"))
                    if (child->getStringAttribute ("id") == id)
                    {
                        const auto value = (float) child->getDoubleAttribute ("value");
                        // The limits are checked without tolerance: an out-of-range text must not
                        // survive in the save, even if the parameter plays the limited value.
                        EXPECT_GE (value, range.start) << maker.name << " " << id << ": " << c.what;
                        EXPECT_LE (value, range.end) << maker.name << " " << id << ": " << c.what;
                        // The tolerance grows with the range, about 0.001 for a span of 100; the
                        // constant part keeps it above zero for tiny spans.
                        EXPECT_NEAR (value, p->convertFrom0to1 (c.expectedNormalised), 1e-5f * span + 1e-6f)
                            << maker.name << " " << id << ": " << c.what;
                    }
                // Unlike restored, this instance was not set to the expected value beforehand, so
                // it must get it from the save.
                auto reopened = maker.make();
                restoreState (*reopened, saved);
                EXPECT_NEAR (rangedParameter (*reopened, id)->getValue(), c.expectedNormalised, 1e-6f)
                    << maker.name << " " << id << ": " << c.what << ", reopened";
            }
        }
    }
}
