/*
 * Checks what the text and binary writers promise: either the target holds the complete new
 * content, or the call returns false with a message and the old content stays, and in both cases
 * no temporary file is left. Most failures come from simple obstacles, such as a file where a
 * folder is needed. The one that strikes half way needs FileSizeLimit, which acts on the whole
 * process and so must live in a narrow scope. Folder listings are compared in full, since a
 * leftover file would show only there.
 */
#include "presetfile/PresetFileTestSupport.h"
#include "presets/SafeFileWrite.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace orl::presets;
using corvane::test::entriesOf;
using corvane::test::TempHome;

namespace
{
/** Makes every write past maxBytes fail (EFBIG) for the scope, as a full disk would,
    whatever the user's rights. */
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t maxBytes)
    {
        // The signal must be ignored before the limit drops, because its default action ends the
        // process; ignored, the write reports an error instead.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights.
        limited.rlim_cur = maxBytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~FileSizeLimit()
    {
        // Undoes the constructor in reverse, so there is no moment with the low limit and the
        // default signal action together.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

juce::String contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}
} // namespace

TEST (SafeFileWrite, WritesUtf8WithLineFeedsAndLeavesNoTemporaryFile)
{
    TempHome home;
    const auto folder = home.folder().getChildFile ("a/b/c");
    const auto file = folder.getChildFile ("Pad.cvpreset");
    juce::String error;

    // Carriage returns are removed, not turned into line feeds: "two\rthree" becomes "twothree".
    // The rest adds up to 3 + 1 + 3 + 5 + 1 + 2 = 15 bytes, the last two being the accented
    // letter.
    ASSERT_TRUE (writeTextFileSafely (file, juce::String::fromUTF8 ("one\r\ntwo\rthree\n\xc3\xa9"), error)) << error;
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), juce::String::fromUTF8 ("one\ntwothree\n\xc3\xa9"));
    EXPECT_EQ (bytes.getSize(), 15u); // no byte-order mark
    EXPECT_EQ (entriesOf (folder), juce::StringArray ("Pad.cvpreset"));

    ASSERT_TRUE (writeTextFileSafely (file, "replaced", error));
    EXPECT_EQ (contentOf (file), "replaced");
    // Empty text is valid content and leaves a file of zero bytes, unlike empty binary data, which
    // the next test expects to be refused.
    ASSERT_TRUE (writeTextFileSafely (file, "", error));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), 0);

    const auto binary = folder.getChildFile ("pad.wav");
    // A zero byte, a line end and a byte that is not valid UTF-8: handling the data as text would
    // change at least one of them.
    const char raw[] = { 0, 1, 2, '\r', '\n', (char) 0xff };
    ASSERT_TRUE (writeBinaryFileSafely (binary, juce::MemoryBlock (raw, sizeof (raw)), error));
    juce::MemoryBlock back;
    binary.loadFileAsData (back);
    EXPECT_TRUE (back == juce::MemoryBlock (raw, sizeof (raw)));
    EXPECT_EQ (entriesOf (folder), juce::StringArray ({ "Pad.cvpreset", "pad.wav" }));
}

TEST (SafeFileWrite, FailuresLeaveTheTargetAndNoTemporaryFile)
{
    TempHome home;
    const auto folder = home.folder();
    juce::String error;

    // A parent folder that cannot be created because a file holds its name.
    const auto blocker = folder.getChildFile ("Presets");
    corvane::test::writeRaw (blocker, "keep");
    const auto underFile = blocker.getChildFile ("Wendal/Pad.cvpreset");
    EXPECT_FALSE (writeTextFileSafely (underFile, "x", error));
    EXPECT_EQ (error, "Cannot create the folder " + underFile.getParentDirectory().getFullPathName());
    EXPECT_FALSE (writeBinaryFileSafely (underFile, juce::MemoryBlock ("x", 1), error));
    EXPECT_EQ (error, "Cannot create the folder " + underFile.getParentDirectory().getFullPathName());
    EXPECT_EQ (contentOf (blocker), "keep");

    // A target that is a folder with content in it cannot be replaced.
    const auto folderTarget = folder.getChildFile ("Taken.cvpreset");
    corvane::test::writeRaw (folderTarget.getChildFile ("inside.txt"), "keep");
    EXPECT_FALSE (writeTextFileSafely (folderTarget, "x", error));
    // The two writers report this case differently: the text writer says "replace", the binary one
    // "write". Callers pass these messages on, so the wording is fixed here.
    EXPECT_EQ (error, "Cannot replace " + folderTarget.getFullPathName());
    EXPECT_FALSE (writeBinaryFileSafely (folderTarget, juce::MemoryBlock ("x", 1), error));
    EXPECT_EQ (error, "Cannot write " + folderTarget.getFullPathName());
    EXPECT_EQ (contentOf (folderTarget.getChildFile ("inside.txt")), "keep");

    // Empty binary data is never written.
    const auto existing = folder.getChildFile ("existing.bin");
    corvane::test::writeRaw (existing, "old");
    EXPECT_FALSE (writeBinaryFileSafely (existing, {}, error));
    EXPECT_EQ (error, "Cannot write " + existing.getFullPathName());
    EXPECT_EQ (contentOf (existing), "old");

    // A name so long that its temporary file cannot exist.
    const auto longName = folder.getChildFile (juce::String::repeatedString ("n", 240) + ".cvpreset");
    // appendText writes straight into the file. JUCE's replaceWithText would go through a
    // temporary file and meet the same name limit.
    ASSERT_TRUE (longName.appendText ("old", false, false, nullptr));
    EXPECT_FALSE (writeTextFileSafely (longName, "new", error));
    EXPECT_EQ (error, "Cannot write " + longName.getFullPathName());
    EXPECT_EQ (contentOf (longName), "old");

    EXPECT_EQ (entriesOf (folder), corvane::test::sorted ({ "existing.bin", longName.getFileName(), "Presets", "Taken.cvpreset" }));
}

TEST (SafeFileWrite, AWriteThatFailsHalfWayKeepsTheOldFile)
{
    TempHome home;
    const auto file = home.folder().getChildFile ("Pad.cvpreset");
    const auto binary = home.folder().getChildFile ("pad.wav");
    corvane::test::writeRaw (file, "old preset");
    corvane::test::writeRaw (binary, "old data");

    const auto big = juce::String::repeatedString ("0123456789", 2000);
    juce::MemoryBlock bigData (big.toRawUTF8(), big.getNumBytesAsUTF8());
    juce::String textError, binaryError;
    bool textWritten = true, binaryWritten = true;
    {
        // The scope ends before the checks, so the limit cannot disturb files that the test runner
        // writes itself.
        FileSizeLimit limit (4096);
        textWritten = writeTextFileSafely (file, big, textError);
        binaryWritten = writeBinaryFileSafely (binary, bigData, binaryError);
    }

    EXPECT_FALSE (textWritten);
    EXPECT_EQ (textError, "Cannot write " + file.getFullPathName());
    EXPECT_FALSE (binaryWritten);
    EXPECT_EQ (binaryError, "Cannot write " + binary.getFullPathName());
    EXPECT_EQ (contentOf (file), "old preset");
    EXPECT_EQ (contentOf (binary), "old data");
    EXPECT_EQ (entriesOf (home.folder()), juce::StringArray ({ "Pad.cvpreset", "pad.wav" }));
}
