#include "presetfile/PresetFileTestSupport.h"
#include "presets/RegularFileReader.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace orl::presets;
using corvane::test::TempHome;

TEST (RegularFileReader, MoreThanTheLimitIsRefusedNeverTakenCut)
{
    TempHome home;
    const auto file = home.folder().getChildFile ("f.bin");
    corvane::test::writeRaw (file, "0123456789");

    juce::MemoryBlock data;
    EXPECT_EQ (readRegularFile (file, 10, data), ReadResult::ok);
    EXPECT_EQ (data.toString(), "0123456789");
    EXPECT_EQ (readRegularFile (file, 9, data), ReadResult::tooLarge);
    EXPECT_EQ (data.getSize(), 0u);

    // A file that reports a size of 0 and then yields more, as a file growing after its
    // size was checked does: the bytes past the limit are seen and the read refused.
    const juce::File growing ("/proc/self/status");
    ASSERT_EQ (growing.getSize(), 0);
    EXPECT_EQ (readRegularFile (growing, 64, data), ReadResult::tooLarge);
    EXPECT_EQ (data.getSize(), 0u);
    EXPECT_EQ (readRegularFile (growing, 1 << 20, data), ReadResult::ok);
    EXPECT_GT (data.getSize(), 64u);
}
