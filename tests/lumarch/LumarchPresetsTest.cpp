/*
 * Holds the factory presets to their expected shape and checks that they reach the parameters when
 * loaded as host programs. The table is read directly for its order, ranges and texts, then row by
 * row through the processor, whose program numbers are the row indices. Preset values are in real
 * units, such as milliseconds and percent, so they are compared with raw parameter values and not
 * with normalised ones. Browser order and category counts are checked apart from each other, since
 * they list the categories in different orders.
 */
#include "LumarchPresets.h"
#include "LumarchParameterTable.h"
#include "LumarchProcessor.h"

#include "presets/PresetManager.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace lumarch;

namespace
{
// The order matters: tableShape compares these with the keys of each row position by position. The
// bypass is left out because presets do not store it.
const char* const presetIds[] = { "mode", "time", "sync", "division", "feedback", "tone",
                                  "age", "wander", "width", "mix", "output", "pingpong" };

// Searches the pairs in order and returns the first match. A missing key records a failure but
// does not stop the test, so the 0 returned may cause a second failure after it.
float valueOf (const orl::presets::FactoryPreset& p, const juce::String& id)
{
    for (const auto& [key, value] : p.values)
        if (key == id)
            return value;
    ADD_FAILURE() << "no " << id << " in " << p.name;
    return 0.0f;
}

// The raw value is in the parameter's own units, so 12 means 12 ms here and needs no conversion
// from the 0 to 1 scale.
float realValue (LumarchProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}
} // namespace

TEST (LumarchPresets, makeFactoryPresetStoresTwelveValues)
{
    // The fifth argument chooses between free and synced time. At -1 the preset stores sync 0 and
    // division 2, while an index of 0 or more stores sync 1 and that division.
    const auto free = makeFactoryPreset ("A", "B", 2, 95.0f, -1, 8, 65, 5, 0, 100, 25, -0.5f, true, "C", "D");
    EXPECT_EQ (free.name, "A");
    EXPECT_EQ (free.category, "B");
    EXPECT_EQ (free.description, "C");
    EXPECT_EQ (free.intendedUse, "D");
    const std::vector<std::pair<juce::String, float>> expected = {
        { "mode", 2 },
        { "time", 95 },
        { "sync", 0 },
        { "division", 2 },
        { "feedback", 8 },
        { "tone", 65 },
        { "age", 5 },
        { "wander", 0 },
        { "width", 100 },
        { "mix", 25 },
        { "output", -0.5f },
        { "pingpong", 1 },
    };
    EXPECT_EQ (free.values, expected);

    // With 11 as the division the preset is synced, yet the 450 ms is still passed in as its free
    // time.
    const auto synced = makeFactoryPreset ("A", "B", 0, 450.0f, 11, 1, 2, 3, 4, 5, 6, 7, false, "", "");
    EXPECT_EQ (valueOf (synced, lumarch::params::sync.id), 1.0f);
    EXPECT_EQ (valueOf (synced, lumarch::params::division.id), 11.0f);
    EXPECT_EQ (valueOf (synced, lumarch::params::pingpong.id), 0.0f);
}

TEST (LumarchPresets, tableShape)
{
    corvane::test::TempHome home;
    LumarchProcessor processor;
    const auto& table = factoryPresets();
    ASSERT_EQ (table.size(), 40u);

    // Indices of the rows with a free delay time. The other rows are synced and must keep 450 ms
    // as their unused time, so inserting or moving a preset means updating this set.
    const std::set<int> freeRows { 0, 5, 9, 11, 15, 18, 22, 30, 34, 37, 38 };
    std::map<juce::String, int> perCategory;
    const auto order = presetCategoryOrder();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.name);
        // This must stop the test on a mismatch, because the loop below indexes twelve values
        // without checking.
        ASSERT_EQ (row.values.size(), 12u);
        for (size_t v = 0; v < 12; ++v)
        {
            EXPECT_EQ (row.values[v].first, presetIds[v]);
            auto* p = processor.apvts.getParameter (presetIds[v]);
            const auto& range = p->getNormalisableRange();
            EXPECT_GE (row.values[v].second, range.start);
            EXPECT_LE (row.values[v].second, range.end);
        }
        const bool free = freeRows.count ((int) i) > 0;
        EXPECT_EQ (valueOf (row, lumarch::params::sync.id), free ? 0.0f : 1.0f);
        if (free)
            EXPECT_EQ (valueOf (row, lumarch::params::division.id), 2.0f);
        else
            EXPECT_EQ (valueOf (row, lumarch::params::time.id), 450.0f);
        // Row 0 has no category or description, so it is left out of the counts.
        if (i > 0)
        {
            EXPECT_TRUE (order.contains (row.category));
            EXPECT_TRUE (row.description.isNotEmpty());
            ++perCategory[row.category];
        }
    }
    // The counts add up to 39, which is the 40 rows less the default one.
    const std::map<juce::String, int> counts {
        { "Dark", 7 },
        { "Tape-like", 6 },
        { "Guitar", 6 },
        { "Clean", 5 },
        { "Vocal", 5 },
        { "Rhythmic", 5 },
        { "Experimental", 5 },
    };
    EXPECT_EQ (perCategory, counts);

    // Row 0 is the parameter defaults, with no texts.
    EXPECT_EQ (table[0].name, "Default");
    EXPECT_TRUE (table[0].category.isEmpty() && table[0].description.isEmpty() && table[0].intendedUse.isEmpty());
    // Stored values are real ones while defaults are normalised, so each default is converted
    // before the comparison.
    for (const auto& [id, value] : table[0].values)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), value) << id;
    }
    EXPECT_EQ (table[10].name, "Lumarch");
    EXPECT_EQ (table[10].category, "Guitar");
}

TEST (LumarchPresets, hostProgramsLoadTheRows)
{
    corvane::test::TempHome home;
    LumarchProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 40);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (38), "Comb Machine");
    EXPECT_EQ (processor.getProgramName (39), "Broken Loop");
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Switched on before any program is loaded, so that a preset writing to it would show.
    auto* bypass = processor.apvts.getParameter (lumarch::params::bypass.id);
    bypass->setValueNotifyingHost (1.0f);

    processor.setCurrentProgram (38);
    EXPECT_EQ (processor.getCurrentProgram(), 38);
    const std::pair<const char*, float> comb[] = {
        { "mode", 0 },
        { "time", 12 },
        { "sync", 0 },
        { "division", 2 },
        { "feedback", 85 },
        { "tone", 80 },
        { "age", 0 },
        { "wander", 0 },
        { "width", 100 },
        { "mix", 30 },
        { "output", -2 },
        { "pingpong", 0 },
    };
    for (auto [id, value] : comb)
        EXPECT_NEAR (realValue (processor, id), value, 1e-4) << id;
    EXPECT_EQ (realValue (processor, "bypass"), 1.0f); // presets never touch the bypass

    // The last row is synced, which proves that sync and division change along with the time after
    // a free preset.
    processor.setCurrentProgram (39);
    EXPECT_EQ (realValue (processor, "sync"), 1.0f);
    EXPECT_EQ (realValue (processor, "division"), 11.0f);
    EXPECT_NEAR (realValue (processor, "time"), 450.0f, 1e-3);
    EXPECT_EQ (realValue (processor, "mode"), 2.0f);

    // Going back to the first program must undo what the two before it set. The bypass is skipped
    // because it is still on from above.
    processor.setCurrentProgram (0);
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged->getParameterID() != "bypass")
            EXPECT_NEAR (ranged->getValue(), ranged->getDefaultValue(), 1e-6) << ranged->getParameterID();
    }
}

TEST (LumarchPresets, browserCategoryOrder)
{
    corvane::test::TempHome home;
    LumarchProcessor processor;
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);
    EXPECT_EQ (manager->product().id, "com.corvane.lumarch");
    EXPECT_EQ (manager->product().displayName, "Corvane Lumarch");
    EXPECT_EQ (manager->categories(),
               juce::StringArray ({ "Clean", "Tape-like", "Dark", "Rhythmic", "Vocal", "Guitar", "Experimental" }));
    EXPECT_EQ (manager->getUserFolder(), home.presetFolder ("Lumarch"));
}
