/*
 * Checks the factory preset table first as plain data, then through the processor that offers its
 * rows as host programs. The first test reads the rows directly, for rules that hold across the
 * table and for a few rows written out in full. The second ties the first row to the parameters'
 * own defaults, so a change to one without the other shows up. The third loads programs and reads
 * the parameters back; its state carries over from one load to the next, so the order of its steps
 * matters.
 */
#include "ThrenbyPresets.h"
#include "ThrenbyParameterTable.h"
#include "ThrenbyProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <set>

using namespace threnby;

namespace
{
// Takes the first entry whose key matches. A missing id records a failure but lets the test go on,
// with -1 as a value that the sync check also rejects.
float valueOf (const orl::presets::FactoryPreset& preset, const char* id)
{
    for (const auto& [key, value] : preset.values)
        if (key == id)
            return value;
    ADD_FAILURE() << preset.name << " has no " << id;
    return -1.0f;
}

// getValue() is normalised to 0..1; converting it back gives the units the table uses, so a swing
// of 60 reads as about 60, not as a fraction.
float realValue (ThrenbyProcessor& processor, const char* id)
{
    auto* p = processor.apvts.getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}
} // namespace

TEST (ThrenbyPresets, tableRowsAndTheirStoredValues)
{
    const auto& table = factoryPresets();
    // Fatal on a mismatch, because the rows below are indexed by fixed program numbers up to 39.
    ASSERT_EQ (table.size(), 40u);
    EXPECT_EQ (table.front().name, "Default");
    EXPECT_TRUE (table.front().category.isEmpty());
    EXPECT_TRUE (table.front().description.isEmpty());
    EXPECT_TRUE (table.front().intendedUse.isEmpty());

    const auto categories = presetCategoryOrder();
    EXPECT_EQ (categories, juce::StringArray ({ "Breath", "Tide", "Heart", "Stutter", "Rhythmic", "Atmospheric", "Experimental" }));
    std::set<juce::String> names;
    // The same order as the number columns further down, so position v means the same parameter in
    // both.
    const char* ids[] = { "mode", "rate", "sync", "division", "depth", "shape",
                          "swing", "phase", "width", "mix", "output" };
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.name);
        // insert() reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE (names.insert (row.name).second) << "names are keys";
        ASSERT_EQ (row.values.size(), 11u);
        for (size_t v = 0; v < 11; ++v)
            EXPECT_EQ (row.values[v].first, ids[v]) << "value order";
        if (i > 0)
        {
            EXPECT_TRUE (categories.contains (row.category));
            EXPECT_TRUE (row.description.isNotEmpty());
            EXPECT_TRUE (row.intendedUse.isNotEmpty());
        }
        // Free rows store sync off with "1/4"; synced rows keep 1 Hz, unheard.
        const auto sync = valueOf (row, threnby::params::sync.id);
        EXPECT_TRUE (sync == 0.0f || sync == 1.0f);
        if (sync == 0.0f)
            EXPECT_EQ (valueOf (row, threnby::params::division.id), 2.0f);
        else
            EXPECT_EQ (valueOf (row, threnby::params::rate.id), 1.0f);
    }

    // Rows checked column by column (numbered from 1 in the table, programs from 0).
    const struct
    {
        int program;
        const char* name;
        const char* category;
        // Values are in the parameters' own units. Mode is independent of category: "Slow Motion"
        // is Rhythmic but runs mode 0.
        float mode, rate, sync, division, depth, shape, swing, phase, width, mix, output;
    } rows[] = {
        { 1, "Slow Breathing", "Breath", 0, 0.35f, 0, 2, 30, 30, 20, 0, 100, 100, 0 },
        { 3, "Night Air", "Breath", 0, 1, 1, 0, 35, 20, 30, 60, 120, 100, 0 },
        { 8, "Slow Motion", "Rhythmic", 0, 1, 1, 7, 55, 50, 15, 90, 120, 100, 0 },
        { 15, "Distant Machinery", "Experimental", 2, 1, 1, 10, 75, 85, 55, 45, 110, 85, 0 },
        { 32, "Quarter Pump", "Rhythmic", 0, 1, 1, 2, 70, 80, 0, 0, 100, 100, 2.5f },
        { 33, "Offbeat Pan", "Rhythmic", 1, 1, 1, 2, 65, 60, 0, 180, 160, 100, -2.5f },
        { 35, "Fluttering Wings", "Atmospheric", 1, 6, 0, 2, 30, 35, 0, 160, 140, 80, -1 },
        { 38, "Broken Transmission", "Experimental", 3, 1, 1, 11, 95, 30, 70, 90, 130, 100, 0 },
        { 39, "Seasick Pan", "Experimental", 1, 3.2f, 0, 2, 90, 50, 40, 180, 200, 100, -1 },
    };
    for (const auto& r : rows)
    {
        const auto& row = table[(size_t) r.program];
        SCOPED_TRACE (r.name);
        EXPECT_EQ (row.name, r.name);
        EXPECT_EQ (row.category, r.category);
        const float expected[] = { r.mode, r.rate, r.sync, r.division, r.depth, r.shape,
                                   r.swing, r.phase, r.width, r.mix, r.output };
        // Compared exactly, since nothing here passes through the 0..1 range as it does when read
        // from the processor.
        for (size_t v = 0; v < 11; ++v)
            EXPECT_EQ (row.values[v].second, expected[v]) << ids[v];
    }
}

TEST (ThrenbyPresets, defaultRowHoldsTheParameterDefaults)
{
    corvane::test::TempHome home;
    ThrenbyProcessor processor;
    for (const auto& [id, value] : factoryPresets().front().values)
    {
        auto* p = processor.apvts.getParameter (id);
        // Stops the test on an unknown id before the pointer is used.
        ASSERT_NE (p, nullptr) << id;
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), value, 1e-6) << id;
    }
}

TEST (ThrenbyPresets, programsAreTheFactoryPresets)
{
    corvane::test::TempHome home;
    ThrenbyProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 40);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (26), "Hard Gate 16");
    EXPECT_EQ (processor.getProgramName (39), "Seasick Pan");

    // A synced row sets sync, its division and 1 Hz; a free row sync off and "1/4". Loading
    // never touches the bypass.
    processor.apvts.getParameter (threnby::params::bypass.id)->setValueNotifyingHost (1.0f);
    processor.setCurrentProgram (13); // "Broken Rhythm": Stutter, 1/16
    EXPECT_EQ (processor.getCurrentProgram(), 13);
    EXPECT_EQ (realValue (processor, "sync"), 1.0f);
    // Division is a choice index: 4 is 1/16 here, 2 is "1/4".
    EXPECT_EQ (realValue (processor, "division"), 4.0f);
    EXPECT_EQ (realValue (processor, "mode"), 3.0f);
    EXPECT_NEAR (realValue (processor, "rate"), 1.0f, 1e-4);
    EXPECT_NEAR (realValue (processor, "swing"), 60.0f, 1e-4);
    EXPECT_EQ (realValue (processor, "bypass"), 1.0f);

    // Loaded over the synced row, so sync must fall from 1 to 0 and division from 4 to 2; a free
    // row that left them alone would fail here.
    processor.setCurrentProgram (39); // "Seasick Pan"
    EXPECT_EQ (realValue (processor, "sync"), 0.0f);
    EXPECT_EQ (realValue (processor, "division"), 2.0f);
    EXPECT_NEAR (realValue (processor, "rate"), 3.2f, 1e-3);
    EXPECT_NEAR (realValue (processor, "width"), 200.0f, 1e-4);
    EXPECT_NEAR (realValue (processor, "output"), -1.0f, 1e-4);
    EXPECT_EQ (realValue (processor, "bypass"), 1.0f);
}
