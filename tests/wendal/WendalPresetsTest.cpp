/*
 * Checks the factory preset table first as raw rows, against the parameter ranges of a live
 * processor, and then as the preset manager lists it. Row 0 is the exception throughout: it alone
 * has no category or description, and it must match the parameter defaults. The second test
 * declares its TempHome ahead of the processor, so it is destroyed after it.
 */
#include "presets/PresetTestSupport.h"
#include "WendalParameterTable.h"
#include "support/TempHome.h"

#include "WendalPresets.h"
#include "WendalProcessor.h"

using namespace corvane::test;

TEST (WendalPresets, tableRowsAreInRangeAndCategorised)
{
    const auto& table = wendal::factoryPresets();
    ASSERT_EQ (table.size(), 32u);
    // Compares addresses, not contents: a second call must hand back the same table object.
    EXPECT_EQ (&table, &wendal::factoryPresets()) << "built once";
    EXPECT_EQ (table.front().name, "Default");
    EXPECT_EQ (table.back().name, "Seasick");

    wendal::WendalProcessor processor;
    const auto order = wendal::presetHooks().categoryOrder;
    juce::StringArray names;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        EXPECT_FALSE (names.contains (row.name)) << row.name;
        names.add (row.name);
        // Comparing with i == 0 tests both directions: row 0 must have no category, and a later
        // row must have one.
        EXPECT_EQ (row.category.isEmpty(), i == 0) << row.name;
        EXPECT_TRUE (i == 0 || order.contains (row.category)) << row.name;
        EXPECT_EQ (row.description.isEmpty(), i == 0) << row.name;
        // Fatal, because the loop below indexes values[0] to values[3] without a further check.
        ASSERT_EQ (row.values.size(), 4u) << row.name;
        const char* ids[] = { "rate", "depth", "mix", "output" };
        for (size_t v = 0; v < 4; ++v)
        {
            EXPECT_EQ (row.values[v].first, ids[v]) << row.name;
            const auto& range = param (processor, ids[v]).getNormalisableRange();
            EXPECT_GE (row.values[v].second, range.start) << row.name << " " << ids[v];
            EXPECT_LE (row.values[v].second, range.end) << row.name << " " << ids[v];
        }
    }
}

TEST (WendalPresets, browserOrderAndCategories)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();

    EXPECT_EQ (manager.categories(),
               (juce::StringArray { "Subtle", "Warm", "Vintage", "Atmospheric", "Wide", "Experimental" }));

    std::vector<juce::String> names;
    for (auto i : manager.filter ({}, {}, 0))
        names.push_back (manager.entries()[(size_t) i].info.name);
    ASSERT_EQ (names.size(), 32u);
    // An absent name gives names.size(), here 32. Such a result cannot pass the neighbour checks
    // below, since the last place, 31, must hold "Seasick".
    auto position = [&names] (const char* name)
    { return std::find (names.begin(), names.end(), name) - names.begin(); };
    EXPECT_EQ (names.front(), "Default");
    EXPECT_EQ (position ("Vocal Sheen"), position ("Soft Focus") + 1);
    EXPECT_EQ (position ("Warm Blanket"), position ("Vocal Sheen") + 1);
    EXPECT_EQ (names.back(), "Seasick");

    // The defaults are row 0, so a fresh instance is not modified; "bypass" is never part of it.
    EXPECT_FALSE (manager.isModified());
    param (processor, wendal::params::bypass.id).setValueNotifyingHost (1.0f);
    EXPECT_FALSE (manager.isModified());
}
