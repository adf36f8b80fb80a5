/*
 * Pins down the small preset value types without touching any file: factory value lookup, the
 * defaults and results that callers compare against, and the default parameter filter. The test
 * processor only supplies real parameters whose defaults are known.
 */
#include "presetfile/PresetTestProcessor.h"
#include "presets/PresetRecords.h"

#include <gtest/gtest.h>

using namespace orl::presets;

TEST (PresetRecords, ValueForTakesTheFirstListedValueElseTheDefault)
{
    corvane::test::PresetTestProcessor processor;
    // The list names depth twice, so a lookup that kept the last match would give 70 and not 30.
    FactoryPreset preset { "Pad", "Wide", "", "", { { "depth", 30.0f }, { "output", -6.0f }, { "depth", 70.0f } } };

    EXPECT_FLOAT_EQ (preset.valueFor (processor.parameter ("depth")), 30.0f);
    EXPECT_FLOAT_EQ (preset.valueFor (processor.parameter ("output")), -6.0f);
    // mix and rate are not in the list, so the answer is the parameter's own default in plain
    // units, not a normalised 0..1 value.
    EXPECT_FLOAT_EQ (preset.valueFor (processor.parameter ("mix")), 50.0f);
    EXPECT_FLOAT_EQ (preset.valueFor (processor.parameter ("rate")), 1.0f);

    // IDs compare exactly: "Mix" is not "mix".
    FactoryPreset capitalised { "X", "", "", "", { { "Mix", 10.0f } } };
    EXPECT_FLOAT_EQ (capitalised.valueFor (processor.parameter ("mix")), 50.0f);
}

TEST (PresetRecords, DefaultsAndResults)
{
    const CurrentPreset none;
    EXPECT_TRUE (none.key.isEmpty());
    EXPECT_TRUE (none.name.isEmpty());
    EXPECT_EQ (none.kind, PresetKind::factory);
    EXPECT_EQ (none.factoryIndex, -1);
    EXPECT_TRUE (none.baseline.empty());
    EXPECT_TRUE (none.extrasFingerprint.isEmpty());

    const auto ok = PresetResult::ok ("user:Pad.cvpreset", "Saved \"Pad\"");
    EXPECT_EQ (ok.status, PresetStatus::ok);
    EXPECT_EQ (ok.key, "user:Pad.cvpreset");
    EXPECT_EQ (ok.message, "Saved \"Pad\"");

    const auto failure = PresetResult::failure (PresetStatus::fileError, "Cannot write /x");
    // Statuses are compared with literal numbers here and below, so reordering the constants fails
    // the test.
    EXPECT_EQ (failure.status, 5);
    EXPECT_EQ (failure.message, "Cannot write /x");
    EXPECT_TRUE (failure.key.isEmpty());

    EXPECT_EQ (PresetStatus::invalid, 1);
    EXPECT_EQ (PresetStatus::nameTaken, 2);
    EXPECT_EQ (PresetStatus::readOnly, 3);
    EXPECT_EQ (PresetStatus::notFound, 4);
    EXPECT_EQ (PresetKind::user, 1);
}

TEST (PresetRecords, DefaultFilterKeepsBypassOut)
{
    const auto filter = defaultPresetParameterFilter();
    // For bypass the second argument makes no difference; only the exact ID counts.
    EXPECT_FALSE (filter ("bypass", true));
    EXPECT_FALSE (filter ("bypass", false));
    EXPECT_TRUE (filter ("Bypass", false));
    EXPECT_TRUE (filter ("mix", true));
}
