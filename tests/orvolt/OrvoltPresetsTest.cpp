/*
 * Checks the factory presets from three sides: the table's contents, its fit to the parameter
 * ranges, and its use as the processor's programs. The first test needs no processor and pins row
 * order, value order and a few chosen values, so a deliberate edit to the table has to be repeated
 * here. The other two build an OrvoltProcessor and compare the same table with its parameters. Row
 * 0 stands apart throughout: it has no category or texts, and it must equal the parameter
 * defaults.
 */
#include "OrvoltPresets.h"
#include "OrvoltParameterTable.h"
#include "OrvoltProcessor.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

using namespace orvolt;

namespace
{
// Searches the row's id and value pairs in order and returns the first match. A missing id is
// recorded as a failure without ending the test. That matters because the 0 returned could pass
// for a real value, as in the check that row 20 has mode 0.
float valueOf (const orl::presets::FactoryPreset& preset, const char* id)
{
    for (const auto& [key, value] : preset.values)
        if (key == id)
            return value;
    ADD_FAILURE() << "no " << id << " in " << preset.name;
    return 0.0f;
}
} // namespace

TEST (OrvoltPresets, TableHoldsThirtyTwoRowsInProgramOrder)
{
    const auto& table = factoryPresets();
    // A fatal check, because the loop below indexes names with the table's own size and the later
    // lines use fixed rows up to 28.
    ASSERT_EQ (table.size(), 32u);
    const char* names[] = { "Default", "Close the Blinds", "Midnight Hall", "Empty Apartment", "Skin Deep",
                            "Distant Voice", "Black Water", "Last Light", "The Void", "Small Studio", "Wooden Floor",
                            "Basement", "Tiled Kitchen", "Concert Hall", "Chapel", "Velvet Theatre", "Winter Hall",
                            "Endless Night", "Static Ocean", "Frozen Lake", "Intimate Vocal", "Ballad Hall",
                            "Choir Loft", "Clean Amp Room", "Dream Guitar", "Murkwave Wall", "Distant Thunder",
                            "Cathedral Dusk", "Opening Titles", "Metal Box", "Narrow Tunnel", "Inside Out" };
    std::map<juce::String, int> categories;
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ (table[i].name, names[i]);
        ++categories[table[i].category];
        // Fatal as well, since the nine values are then read by index. Their order is fixed along
        // with their number, and voidValues below relies on it.
        ASSERT_EQ (table[i].values.size(), 9u) << table[i].name;
        const char* ids[] = { "mode", "size", "decay", "darkness", "predelay", "diffusion", "width", "mix", "output" };
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ (table[i].values[(size_t) k].first, ids[k]);
        // Compares two truth values, so it works in both directions: row 0 must have no
        // description, and every other row must have one.
        EXPECT_EQ (table[i].description.isEmpty(), i == 0);
        EXPECT_EQ (table[i].intendedUse.isEmpty(), i == 0);
    }
    // The counts add up to the 32 rows, with the empty category standing for "Default". Comparing
    // whole maps also catches a misspelt category, which would appear as an extra key.
    const std::map<juce::String, int> expected {
        { "", 1 },
        { "Room", 6 },
        { "Hall", 6 },
        { "Void", 5 },
        { "Vocal", 4 },
        { "Guitar", 4 },
        { "Cinematic", 3 },
        { "Experimental", 3 },
    };
    EXPECT_EQ (categories, expected);

    const auto& theVoid = table[8];
    const float voidValues[] = { 2, 100, 20, 75, 80, 100, 180, 45, -2 };
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ (theVoid.values[(size_t) k].second, voidValues[k]);
    EXPECT_EQ (table[20].category, "Vocal");
    EXPECT_EQ (valueOf (table[20], "mode"), 0.0f);
    EXPECT_EQ (valueOf (table[26], "predelay"), 120.0f);
    EXPECT_EQ (valueOf (table[28], "predelay"), 90.0f);
    EXPECT_EQ (valueOf (table[16], "output"), -0.5f);
    EXPECT_EQ (valueOf (table[1], "decay"), 0.9f);
    EXPECT_EQ (presetHooks().categoryOrder,
               juce::StringArray ({ "Room", "Hall", "Void", "Vocal", "Guitar", "Cinematic", "Experimental" }));
    // The hook must be left empty; the cast asks whether a function is set and does not call it.
    EXPECT_FALSE ((bool) presetHooks().isPresetParameter);
}

TEST (OrvoltPresets, EveryRowFitsTheParameters)
{
    corvane::test::TempHome home;
    OrvoltProcessor processor;
    for (const auto& preset : factoryPresets())
        for (const auto& [id, value] : preset.values)
        {
            auto* p = processor.apvts.getParameter (id);
            ASSERT_NE (p, nullptr) << id;
            const auto& range = p->getNormalisableRange();
            EXPECT_GE (value, range.start) << preset.name << " " << id;
            EXPECT_LE (value, range.end) << preset.name << " " << id;
            // A value inside the range can still lie between two steps. Snapping must leave it
            // where it is, or the parameter would end up at a value other than the one in the
            // table.
            EXPECT_NEAR (range.snapToLegalValue (value), value, 1e-4f) << preset.name << " " << id;
        }

    // Row 0 is the parameters' defaults.
    for (const auto& [id, value] : factoryPresets().front().values)
    {
        auto* p = processor.apvts.getParameter (id);
        // The default is stored on the 0 to 1 scale and has to be converted back to the
        // parameter's units first; the tolerance absorbs the rounding of that conversion.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), value, 1e-4f) << id;
    }
}

TEST (OrvoltPresets, ProgramsAreTheFactoryPresets)
{
    corvane::test::TempHome home;
    OrvoltProcessor processor;
    ASSERT_EQ (processor.getNumPrograms(), 32);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (processor.getProgramName (i), factoryPresets()[(size_t) i].name);

    // Bypass is switched on before any program change, so that the checks after program 8 and
    // program 0 can show that neither touches it.
    auto* bypass = processor.apvts.getParameter (orvolt::params::bypass.id);
    bypass->setValueNotifyingHost (1.0f);
    processor.setCurrentProgram (8);
    EXPECT_EQ (processor.getCurrentProgram(), 8);
    EXPECT_EQ (processor.apvts.getRawParameterValue (orvolt::params::mode.id)->load(), 2.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue (orvolt::params::size.id)->load(), 100.0f);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (orvolt::params::decay.id)->load(), 20.0f, 1e-4f);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (orvolt::params::predelay.id)->load(), 80.0f, 1e-3f);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (orvolt::params::width.id)->load(), 180.0f, 1e-3f);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (orvolt::params::output.id)->load(), -2.0f, 1e-4f);
    EXPECT_EQ (bypass->getValue(), 1.0f);

    processor.setCurrentProgram (0);
    // Program 0 must undo every value that program 8 set. Comparing on the 0 to 1 scale lets one
    // tolerance serve parameters with very different ranges.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged->getParameterID() != "bypass")
            EXPECT_NEAR (ranged->getValue(), ranged->getDefaultValue(), 1e-5f) << ranged->getParameterID();
    EXPECT_EQ (bypass->getValue(), 1.0f);
}
