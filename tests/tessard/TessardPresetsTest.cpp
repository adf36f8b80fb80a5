/*
 * Checks the factory preset table, the hooks that describe it to the preset engine, and how
 * loading and saving behave in a real processor. The first tests read factoryPresets() and
 * makeHooks() directly; the fixture tests then go through PresetManager and read the parameters
 * back. Row numbers tie the parts together: a preset's position in the table is also its program
 * index, so reordering rows breaks several tests at once. Bypass stays out of presets altogether,
 * while oversampling is kept in user presets but left out of factory ones.
 */
#include "TessardFactoryPresets.h"
#include "TessardProcessor.h"
#include "presets/PresetManager.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

using namespace tessard;

TEST (TessardPresets, tableShape)
{
    const auto& table = factoryPresets();
    ASSERT_EQ (table.size(), 40u);
    const char* order[] = { "mode", "drive", "texture", "tone", "body", "dynamics", "mix", "output", "autogain" };

    // Declared before the processor, so it is set up first and, as locals are destroyed in reverse
    // order, outlives it.
    corvane::test::TempHome home;
    TessardProcessor processor;
    juce::StringArray names;
    for (const auto& preset : table)
    {
        // Adds a name only if it is new, so the size check after the loop catches duplicates: two
        // rows sharing a name would leave 39.
        names.addIfNotAlreadyThere (preset.name);
        ASSERT_EQ (preset.values.size(), 9u) << preset.name;
        for (size_t i = 0; i < 9; ++i)
        {
            EXPECT_EQ (preset.values[i].first, order[i]) << preset.name;
            auto* p = processor.apvts.getParameter (preset.values[i].first);
            ASSERT_NE (p, nullptr);
            const auto& range = p->getNormalisableRange();
            EXPECT_GE (preset.values[i].second, range.start) << preset.name;
            EXPECT_LE (preset.values[i].second, range.end) << preset.name;
        }
        // Index 8 is autogain by the order checked above, so every factory preset has to switch it
        // on.
        EXPECT_EQ (preset.values[8].second, 1.0f);
    }
    EXPECT_EQ (names.size(), 40);

    // "Default" is the parameter defaults, with no texts.
    const auto& first = table.front();
    EXPECT_EQ (first.name, "Default");
    EXPECT_TRUE (first.category.isEmpty() && first.description.isEmpty() && first.intendedUse.isEmpty());
    for (const auto& [id, value] : first.values)
    {
        auto* p = processor.apvts.getParameter (id);
        // getDefaultValue() is normalised to 0..1, while the table holds real units such as 62 for
        // drive, so the default is converted before the comparison.
        EXPECT_FLOAT_EQ (value, p->convertFrom0to1 (p->getDefaultValue())) << id;
    }

    const auto& velvet = table[3];
    EXPECT_EQ (velvet.name, "Velvet Drive");
    const std::pair<const char*, float> expected[] = {
        { "mode", 0 },
        { "drive", 62 },
        { "texture", 60 },
        { "tone", 40 },
        { "body", 56 },
        { "dynamics", 30 },
        { "mix", 100 },
        { "output", -1 },
        { "autogain", 1 },
    };
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ (velvet.values[i], std::make_pair (juce::String (expected[i].first), expected[i].second));
    EXPECT_EQ (table[39].name, "Dying Battery");
    EXPECT_EQ (table[39].values[7].second, -4.0f);
}

TEST (TessardPresets, categoriesInDisplayOrder)
{
    const auto hooks = makeHooks();
    const juce::StringArray order { "Subtle Saturation", "Warm", "Grit", "Fuzz", "Bass", "Vocal", "Parallel", "Experimental" };
    EXPECT_EQ (hooks.categoryOrder, order);

    std::map<juce::String, std::vector<int>> rows;
    const auto& table = factoryPresets();
    // Starts at 1 because row 0, "Default", has no category and would add an empty key. Rows are
    // pushed in ascending order, so the expected lists must be ascending too. The map sorts its
    // keys, which is why the display order needs its own check above.
    for (int i = 1; i < (int) table.size(); ++i)
        rows[table[(size_t) i].category].push_back (i);
    const std::map<juce::String, std::vector<int>> expected {
        { "Subtle Saturation", { 1, 13, 14, 15, 16 } },
        { "Warm", { 2, 3, 17, 18, 19 } },
        { "Grit", { 4, 5, 6, 20, 21, 22 } },
        { "Fuzz", { 23, 24, 25, 26, 27 } },
        { "Bass", { 10, 28, 29, 30 } },
        { "Vocal", { 11, 31, 32, 33 } },
        { "Parallel", { 12, 34, 35, 36 } },
        { "Experimental", { 7, 8, 9, 37, 38, 39 } },
    };
    EXPECT_EQ (rows, expected);
}

TEST (TessardPresets, parameterFilter)
{
    const auto hooks = makeHooks();
    ASSERT_TRUE (hooks.isPresetParameter);
    struct Case
    {
        const char* id;
        bool factory;
        bool stored;
    };
    // The middle value says whether the preset is a factory one, the last whether the parameter
    // belongs in it. The final row pins down that ids are matched by exact case: "Bypass" is not
    // "bypass", so it is treated like an ordinary parameter.
    const Case cases[] = {
        { "bypass", true, false },
        { "bypass", false, false },
        { "oversampling", true, false },
        { "oversampling", false, true },
        { "drive", true, true },
        { "autogain", false, true },
        { "Bypass", true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hooks.isPresetParameter (c.id, c.factory), c.stored) << c.id << " " << c.factory;
    EXPECT_FALSE (hooks.captureExtras || hooks.validateExtras || hooks.applyExtras || hooks.extrasFingerprint
                  || hooks.loadNotes || hooks.beforeApply);
}

TEST (TessardPresets, processorHandsTheTableToThePresetEngine)
{
    corvane::test::TempHome home;
    TessardProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 40);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (25), "Velcro Gate");
}

namespace
{
struct TessardPresetEngine : ::testing::Test
{
    corvane::test::TempHome home;
    TessardProcessor processor;
    // Bound while the fixture is constructed, so it has to stay below processor, which it is
    // fetched from.
    orl::presets::PresetManager& presets = *processor.getPresetManager();

    void set (const char* id, float value) { corvane::test::setParameter (processor.apvts, id, value); }

    float get (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }
};
} // namespace

TEST_F (TessardPresetEngine, factoryLoadLeavesOversamplingAndBypassAlone)
{
    set ("oversampling", 2.0f);
    set ("bypass", 1.0f);
    // The opposite of what the preset holds, so the autogain of 1 expected below can come only
    // from the load. Oversampling 2 and bypass 1 are likewise away from their defaults of 1 and 0,
    // so a load that reset them would show.
    set ("autogain", 0.0f);
    ASSERT_TRUE (presets.load ("factory:Velvet Drive").succeeded());

    const std::pair<const char*, float> expected[] = { { "mode", 0 }, { "drive", 62 }, { "texture", 60 }, { "tone", 40 }, { "body", 56 }, { "dynamics", 30 }, { "mix", 100 }, { "output", -1 }, { "autogain", 1 }, { "oversampling", 2 }, { "bypass", 1 } };
    for (auto [id, value] : expected)
        EXPECT_NEAR (get (id), value, 1.0e-4f) << id;
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    const juce::StringArray order { "Subtle Saturation", "Warm", "Grit", "Fuzz", "Bass", "Vocal", "Parallel", "Experimental" };
    EXPECT_EQ (presets.categories(), order);

    // Neither of the two left-out parameters marks the preset as modified; a sound one does.
    EXPECT_FALSE (presets.isModified());
    set ("oversampling", 0.0f);
    set ("bypass", 0.0f);
    EXPECT_FALSE (presets.isModified());
    set ("drive", 63.0f);
    EXPECT_TRUE (presets.isModified());
}

TEST_F (TessardPresetEngine, userPresetsStoreOversamplingButNeverBypass)
{
    ASSERT_TRUE (presets.load ("factory:Razor Fuzz").succeeded());
    set ("oversampling", 0.0f);
    set ("bypass", 1.0f);
    orl::presets::PresetInfo info;
    info.name = "Mine";
    ASSERT_TRUE (presets.saveAs (info, false).succeeded());

    const auto files = home.presetFolder ("Tessard").findChildFiles (juce::File::findFiles, false, "*.cvpreset");
    ASSERT_EQ (files.size(), 1);
    // Reads the saved file itself instead of asking the manager, so a bypass that was written but
    // ignored on loading would still be noticed.
    const auto xml = juce::XmlDocument::parse (files[0].loadFileAsString());
    ASSERT_NE (xml, nullptr);
    auto* parameters = xml->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    juce::StringArray ids;
    for (auto* p : parameters->getChildIterator())
        ids.add (p->getStringAttribute ("id"));
    EXPECT_TRUE (ids.contains ("oversampling"));
    EXPECT_FALSE (ids.contains ("bypass"));
    // The nine parameters of the factory table plus oversampling.
    EXPECT_EQ (ids.size(), 10);

    // Loading it back sets the oversampling choice but leaves the bypass as it is.
    set ("oversampling", 2.0f);
    // The reverse of the value at save time: had the file carried the bypass, the load would bring
    // back 1.
    set ("bypass", 0.0f);
    ASSERT_TRUE (presets.load ("user:" + files[0].getFileName()).succeeded());
    EXPECT_EQ (get ("oversampling"), 0.0f);
    EXPECT_EQ (get ("bypass"), 0.0f);
}
