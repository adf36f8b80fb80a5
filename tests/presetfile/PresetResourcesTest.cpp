/*
 * Checks how sample files travel with a preset: buildResourcesForExport turns the paths held in a
 * preset's extras into embedded base64 nodes, and installResources writes such nodes into a folder
 * and rewrites the paths to match. The two trees are tied by id, cvResourceId in extras against id
 * in resources. The helpers build both trees by hand, so that a test can hand the installer names,
 * ids and data that an export would not produce. Each test works in its own TempHome and compares
 * both the rewritten paths and what really lies on disk.
 */
#include "presetfile/PresetFileTestSupport.h"
#include "presets/PresetResources.h"
#include "presets/SafeFileWrite.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace orl::presets;
using corvane::test::entriesOf;
using corvane::test::sorted;
using corvane::test::TempHome;

namespace
{
// Builds a node as it would stand in a preset's extras. The installer rewrites cvResourcePath in
// place, and the tests read it back with pathOf.
juce::ValueTree reference (const juce::String& id, const juce::String& path)
{
    juce::ValueTree node ("Sample");
    node.setProperty ("cvResourceId", id, nullptr);
    node.setProperty ("cvResourcePath", path, nullptr);
    return node;
}

// Builds an embedded file node. The data goes in as given, with no check, so a test can also pass
// text that does not decode.
juce::ValueTree resource (const juce::String& id, const juce::String& fileName, const juce::String& data)
{
    juce::ValueTree node ("Resource");
    node.setProperty ("id", id, nullptr);
    node.setProperty ("fileName", fileName, nullptr);
    node.setProperty ("data", data, nullptr);
    return node;
}

// Gives JUCE's own base64 form, which is the byte count in decimal, a dot and then the symbols:
// "GOOD" becomes "4." and six symbols. Data from a standard base64 encoder has no such count and
// cannot stand in for it.
juce::String encoded (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
}

// A file that cannot be loaded reads as an empty string, so a comparison with non-empty text also
// proves that the file exists.
juce::String contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}

void writeBytes (const juce::File& file, const juce::String& text)
{
    // The parent has to exist first, as replaceWithText does not create it. The nullptr below
    // keeps line endings as they are, so the bytes on disk are exactly those of the text.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

/** An import with the given resources and one reference per resource id given. */
PresetData importedData (std::initializer_list<juce::ValueTree> resources, const juce::StringArray& referencedIds)
{
    PresetData data;
    // A ValueTree can have only one parent; copying leaves the caller's nodes unattached.
    for (const auto& r : resources)
        data.resources.appendChild (r.createCopy(), nullptr);
    // References are added in the order of the ids, so a position in referencedIds is also the
    // index for pathOf. The old path is never empty, which means that an empty one after an
    // install was cleared by it.
    for (const auto& id : referencedIds)
        data.extras.appendChild (reference (id, "/elsewhere/" + id), nullptr);
    return data;
}

// Looks at direct children of extras only. An index past the end gives an invalid tree and so an
// empty string, the same as a cleared path.
juce::String pathOf (const PresetData& data, int index)
{
    return data.extras.getChild (index)["cvResourcePath"].toString();
}

/** The whole temporary home, recursively, relative to it. */
juce::StringArray everythingUnder (const juce::File& home)
{
    juce::StringArray names;
    for (const auto& f : home.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        names.add (f.getRelativePathFrom (home));
    names.sort (false);
    return names;
}
} // namespace

// The root counts as a node when it has an id of its own. The Group node has none and is left out,
// yet its child is still found, and comes before the root's second child.
TEST (PresetResources, NodesInDepthFirstOrderRootFirst)
{
    juce::ValueTree root ("Extras");
    root.setProperty ("cvResourceId", "root", nullptr);
    juce::ValueTree child ("Group");
    child.appendChild (reference ("grandchild", ""), nullptr);
    root.appendChild (child, nullptr);
    root.appendChild (reference ("second", ""), nullptr);

    const auto nodes = resourceNodes (root);
    ASSERT_EQ (nodes.size(), 3);
    EXPECT_EQ (nodes[0]["cvResourceId"].toString(), "root");
    EXPECT_EQ (nodes[1]["cvResourceId"].toString(), "grandchild");
    EXPECT_EQ (nodes[2]["cvResourceId"].toString(), "second");
    // An invalid tree, as a preset without extras has, gives an empty list.
    EXPECT_TRUE (resourceNodes ({}).isEmpty());
}

// Takes one sample from disk into a preset file and back into a resource folder twice, then covers
// how the installer picks a name when the wanted one is taken.
TEST (PresetResources, ExportEmbedsAndImportInstallsOnce)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto source = home.folder().getChildFile ("samples/pad.wav");
    writeBytes (source, "PAD-BYTES");

    PresetData data;
    data.info.name = "Pad";
    data.values["mix"] = 20.0f;
    data.product = "com.corvane.wendal";
    data.extras.appendChild (reference ("pad", source.getFullPathName()), nullptr);
    // A reference without a path has nothing to embed: it is neither exported nor listed as left
    // out, and it comes back with its path still empty.
    data.extras.appendChild (reference ("empty", ""), nullptr);
    // This node belongs to no reference. It has to be gone after the export, which shows that the
    // list is rebuilt and not added to.
    data.resources.appendChild (resource ("stale", "old.wav", encoded ("old")), nullptr);

    const auto notIncluded = buildResourcesForExport (data);
    EXPECT_TRUE (notIncluded.isEmpty());
    ASSERT_EQ (data.resources.getNumChildren(), 1);
    EXPECT_EQ (data.resources.getChild (0)["id"].toString(), "pad");
    EXPECT_EQ (data.resources.getChild (0)["fileName"].toString(), "pad.wav");
    EXPECT_EQ (data.resources.getChild (0)["data"].toString(), encoded ("PAD-BYTES"));

    // Through a file and back, as export and import do.
    const auto exported = home.folder().getChildFile ("Exported/Pad.cvpreset");
    juce::String error;
    ASSERT_TRUE (writeTextFileSafely (exported, presetToString (data), error)) << error;

    const auto folder = home.presetFolder ("Wendal").getChildFile ("Resources");
    // The first round writes pad.wav. The second finds the same bytes under that name and must
    // reuse the file, so the folder still holds one entry.
    for (int round = 0; round < 2; ++round)
    {
        PresetData imported;
        ASSERT_TRUE (loadPresetFile (exported, corvane::test::expectationFor (processor), imported, error)) << error;
        ASSERT_TRUE (installResources (imported, folder, error)) << error;
        EXPECT_EQ (pathOf (imported, 0), folder.getChildFile ("pad.wav").getFullPathName());
        EXPECT_EQ (pathOf (imported, 1), "");
        // Once installed, the embedded bytes are dropped from the data and only the paths remain.
        EXPECT_EQ (imported.resources.getNumChildren(), 0);
        EXPECT_EQ (entriesOf (folder), juce::StringArray ("pad.wav")) << "round " << round;
        EXPECT_EQ (contentOf (folder.getChildFile ("pad.wav")), "PAD-BYTES");
    }

    // Different bytes under the same name get the next free name; same bytes are reused.
    writeBytes (folder.getChildFile ("tone (2).wav"), "TONE");
    // With pad.wav holding PAD-BYTES, "a" goes to pad (2).wav, and "c", with the same bytes as
    // "a", finds that file and shares it. "b" passes over tone.wav, which differs, and reuses tone
    // (2).wav, which already holds TONE. "missing" has no embedded file, so its path is cleared.
    auto other = importedData ({ resource ("a", "pad.wav", encoded ("OTHER")),
                                 resource ("b", "tone.wav", encoded ("TONE")),
                                 resource ("c", "pad.wav", encoded ("OTHER")) },
                               { "a", "b", "c", "missing" });
    // Has to be on disk before the install; without it "b" would find tone.wav free and never get
    // as far as tone (2).wav.
    writeBytes (folder.getChildFile ("tone.wav"), "DIFFERENT");
    ASSERT_TRUE (installResources (other, folder, error)) << error;
    EXPECT_EQ (pathOf (other, 0), folder.getChildFile ("pad (2).wav").getFullPathName());
    EXPECT_EQ (pathOf (other, 1), folder.getChildFile ("tone (2).wav").getFullPathName());
    EXPECT_EQ (pathOf (other, 2), folder.getChildFile ("pad (2).wav").getFullPathName());
    EXPECT_EQ (pathOf (other, 3), "");
    EXPECT_EQ (contentOf (folder.getChildFile ("pad.wav")), "PAD-BYTES");
    EXPECT_EQ (contentOf (folder.getChildFile ("pad (2).wav")), "OTHER");
    EXPECT_EQ (entriesOf (folder), sorted ({ "pad.wav", "pad (2).wav", "tone.wav", "tone (2).wav" }));
}

// An export that cannot embed a file still goes through and returns the names of those left out.
// The cases cover size limits, paths that do not lead to a regular file and a relative path.
TEST (PresetResources, ExportListsWhatItCannotEmbed)
{
    TempHome home;
    corvane::test::PresetTestProcessor processor;
    const auto folder = home.folder();
    const auto exact = folder.getChildFile ("exact.bin");
    const auto over = folder.getChildFile ("over.bin");
    const auto second = folder.getChildFile ("second.bin");
    const auto small = folder.getChildFile ("small.bin");
    // Sizes sit on both sides of the limit for one file: exactly at it, and one byte over.
    for (const auto& [file, size] : { std::pair<juce::File, juce::int64> { exact, maxResourceFileBytes },
                                      std::pair<juce::File, juce::int64> { over, maxResourceFileBytes + 1 },
                                      std::pair<juce::File, juce::int64> { second, 40 << 20 },
                                      std::pair<juce::File, juce::int64> { small, 1000 } })
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        // Moving to the last position and writing one byte gives the file its full size without
        // writing the rest, which reads back as zeros.
        ASSERT_TRUE (out.setPosition (size - 1));
        out.writeByte ('z');
    }
    ASSERT_EQ (over.getSize(), maxResourceFileBytes + 1);
    folder.getChildFile ("aFolder").createDirectory();

    PresetData data;
    data.info.name = "Big";
    data.values["mix"] = 1.0f;
    data.product = "com.corvane.wendal";
    // The order matters: "exact" uses up most of the room, and base64 takes four characters for
    // three bytes, so the 40 MiB of "second" would add about 53 MiB of text. "small" comes after
    // it to show that one file left out does not end the export.
    for (const auto& [id, path] : { std::pair<const char*, juce::String> { "exact", exact.getFullPathName() },
                                    { "second", second.getFullPathName() }, // no longer fits in a preset file
                                    { "small", small.getFullPathName() },
                                    { "over", over.getFullPathName() },
                                    { "relative", "samples/relative.wav" },
                                    { "folder", folder.getChildFile ("aFolder").getFullPathName() },
                                    { "missing", folder.getChildFile ("gone.wav").getFullPathName() },
                                    { "device", "/dev/zero" },
                                    { "blank", "" } })
        data.extras.appendChild (reference (id, path), nullptr);

    const auto notIncluded = buildResourcesForExport (data);
    // Names are listed in the order of the references, whatever the reason, and only the last part
    // of the path is given: /dev/zero appears as "zero". The blank path is not listed.
    EXPECT_EQ (notIncluded, juce::StringArray ({ "second.bin", "over.bin", "relative.wav", "aFolder", "gone.wav", "zero" }));
    ASSERT_EQ (data.resources.getNumChildren(), 2);
    EXPECT_EQ (data.resources.getChild (0)["id"].toString(), "exact");
    EXPECT_EQ (data.resources.getChild (1)["id"].toString(), "small");

    // Decoding proves that the file at the limit went in whole and was not cut.
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decoded.fromBase64Encoding (data.resources.getChild (0)["data"].toString()));
    EXPECT_EQ ((juce::int64) decoded.getSize(), maxResourceFileBytes);

    // What was embedded still makes a file that the reader accepts.
    const auto exported = folder.getChildFile ("Big.cvpreset");
    juce::String error;
    ASSERT_TRUE (writeTextFileSafely (exported, presetToString (data), error)) << error;
    EXPECT_LE (exported.getSize(), maxPresetFileBytes);
    PresetData back;
    EXPECT_TRUE (loadPresetFile (exported, corvane::test::expectationFor (processor), back, error)) << error;
    EXPECT_EQ (back.resources.getNumChildren(), 2);
}

// File names in a preset come from outside, so whatever they contain, each installed file has to
// land directly in the resource folder under a usable name.
TEST (PresetResources, HostileResourcesStayInsideTheFolder)
{
    TempHome home;
    const auto folder = home.presetFolder ("Wendal").getChildFile ("Resources");
    // 304 bytes with the extension, more than the 255 that common file systems allow for one name.
    const auto longName = juce::String::repeatedString ("w", 300) + ".wav";
    // This character takes four bytes in UTF-8, so the name is only 104 characters long but 404
    // bytes. It shows that the length is limited in bytes and not in characters.
    const auto wideName = juce::String::repeatedString (juce::String::charToString (0x1F600), 100) + ".wav";

    // Each entry has different content, so that no two of them can share one installed file. The
    // last has an empty id and no reference, and must not be installed.
    auto data = importedData ({ resource ("up", "../../x.wav", encoded ("1")),
                                resource ("abs", "/etc/cron.d/job", encoded ("2")),
                                resource ("win", "C:\\Windows\\evil.dll", encoded ("3")),
                                resource ("dots", "...", encoded ("4")),
                                resource ("empty", "", encoded ("5")),
                                resource ("hidden", ".bashrc", encoded ("6")),
                                resource ("ctl", "a\nb\x01.wav", encoded ("7")),
                                resource ("long", longName, encoded ("8")),
                                resource ("wide", wideName, encoded ("9")),
                                resource ("tilde", "~", encoded ("10")),
                                resource ("", "noid.wav", encoded ("11")) },
                              { "up", "abs", "win", "dots", "empty", "hidden", "ctl", "long", "wide", "tilde" });
    juce::String error;
    ASSERT_TRUE (installResources (data, folder, error)) << error;

    // Everything up to the last separator of either kind is cut, and control characters are
    // dropped. "...", the empty name and ".bashrc" all fall back to resource.bin and are then
    // numbered. "~" gets a prefix because JUCE takes a path starting with it as absolute, which
    // would lead out of the folder. Entries 7 and 8 are shortened, so the loop below checks them
    // by their limits instead.
    const std::pair<int, juce::String> expected[] = {
        { 0, "x.wav" },
        { 1, "job" },
        { 2, "evil.dll" },
        { 3, "resource.bin" },
        { 4, "resource (2).bin" },
        { 5, "resource (3).bin" },
        { 6, "ab.wav" },
        { 9, "_~" },
    };
    for (const auto& [index, name] : expected)
        EXPECT_EQ (pathOf (data, index), folder.getChildFile (name).getFullPathName()) << index;

    for (int i = 0; i < data.extras.getNumChildren(); ++i)
    {
        const juce::File installed (pathOf (data, i));
        // The parent must be the folder itself; a file in a subfolder would fail too.
        EXPECT_EQ (installed.getParentDirectory(), folder) << i;
        EXPECT_TRUE (installed.existsAsFile()) << i;
        EXPECT_LE (installed.getFileName().getNumBytesAsUTF8(), 200u) << i;
    }
    // Shortening takes from the stem and keeps the extension.
    EXPECT_TRUE (juce::File (pathOf (data, 7)).getFileName().endsWith (".wav"));
    EXPECT_EQ (contentOf (juce::File (pathOf (data, 7))), "8");
    // Eleven resources went in, and ten files came out, one for each reference.
    EXPECT_EQ (entriesOf (folder).size(), 10);

    // Nothing appeared anywhere else in the home folder.
    for (const auto& path : everythingUnder (home.folder()))
        EXPECT_TRUE (path.startsWith (".config")) << path;
}

// An embedded file whose data does not decode costs only its own reference, whose path is cleared.
// The install as a whole still succeeds.
TEST (PresetResources, BadDataIsSkipped)
{
    TempHome home;
    const auto folder = home.folder().getChildFile ("Resources");
    const auto good = encoded ("GOOD");
    // The six symbols of "GOOD" without their count, to be paired below with counts that do not
    // fit them.
    const auto symbols = good.fromFirstOccurrenceOf (".", false, false);

    // The count has to be plain digits, within the limit and backed by the symbols. Six symbols
    // hold 36 bits, enough for 4 bytes but not for the 40 bits of "5.". 100663297 is 96 MiB plus
    // one byte. "+4.", " 4." and "4 ." name the right number in a form that is still refused, and
    // a count of zero is refused as well.
    const juce::String badData[] = {
        "-1." + symbols,                 // would make the decoder ask for 2^64 - 1 bytes
        "-1",
        "99999999999." + symbols,
        "4294967297." + symbols,         // wraps to 1 in the decoder's integer reading
        "100663297." + symbols,          // over the resource limit
        "5." + symbols,                  // more bytes than the characters hold
        "+4." + symbols,
        " 4." + symbols,
        "4 ." + symbols,
        "0.",
        ".",
        "4",
        "",
        "abc",
    };

    std::vector<juce::ValueTree> resources;
    juce::StringArray ids;
    for (int i = 0; i < (int) std::size (badData); ++i)
    {
        ids.add ("bad" + juce::String (i));
        resources.push_back (resource (ids[i], "bad" + juce::String (i) + ".bin", badData[i]));
    }

    PresetData data;
    for (const auto& r : resources)
        data.resources.appendChild (r, nullptr);
    // The good entry comes last, so it is installed only if none of the bad ones before it ends
    // the loop.
    data.resources.appendChild (resource ("good", "good.bin", good), nullptr);
    for (const auto& id : ids)
        data.extras.appendChild (reference (id, "/old/" + id), nullptr);
    data.extras.appendChild (reference ("good", "/old/good"), nullptr);

    juce::String error;
    ASSERT_TRUE (installResources (data, folder, error)) << error;
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (pathOf (data, i), "") << badData[i];
    // The good reference was added after all the bad ones, so its index equals their number.
    EXPECT_EQ (pathOf (data, ids.size()), folder.getChildFile ("good.bin").getFullPathName());
    EXPECT_EQ (entriesOf (folder), juce::StringArray ("good.bin"));
}

// Covers names held by something other than a regular file, a folder that cannot be made, and a
// write that breaks off part way.
TEST (PresetResources, TakenNamesAndWriteFailures)
{
    TempHome home;
    const auto folder = home.folder().getChildFile ("Resources");

    // A folder, a link and a pipe under the wanted name are all taken names.
    folder.getChildFile ("pad.wav").createDirectory();
    folder.getChildFile ("pad.wav/inner").create();
    writeBytes (home.folder().getChildFile ("elsewhere.wav"), "PAD");
    // The link leads to a file with the very bytes being imported. If links were followed, pad
    // (2).wav would count as a match and be reused; the expected pad (3).wav shows that a link
    // only blocks the name.
    ASSERT_TRUE (home.folder().getChildFile ("elsewhere.wav").createSymbolicLink (folder.getChildFile ("pad (2).wav"), false));
    auto data = importedData ({ resource ("pad", "pad.wav", encoded ("PAD")) }, { "pad" });
    juce::String error;
    ASSERT_TRUE (installResources (data, folder, error)) << error;
    EXPECT_EQ (pathOf (data, 0), folder.getChildFile ("pad (3).wav").getFullPathName());
    EXPECT_EQ (contentOf (folder.getChildFile ("pad (3).wav")), "PAD");

    // The folder cannot be created: the import fails with the writer's message.
    const auto blocked = home.folder().getChildFile ("Blocked");
    // A regular file stands where a parent folder is needed, so creating the folder below it must
    // fail.
    writeBytes (blocked, "keep");
    auto blockedData = importedData ({ resource ("x", "x.wav", encoded ("X")) }, { "x" });
    EXPECT_FALSE (installResources (blockedData, blocked.getChildFile ("Resources"), error));
    EXPECT_EQ (error, "Cannot create the folder " + blocked.getChildFile ("Resources").getFullPathName());
    EXPECT_EQ (contentOf (blocked), "keep");

    // A write that fails half way: the files installed before stay, nothing half written is left.
    const auto big = juce::String::repeatedString ("0123456789", 2000);
    auto halfway = importedData ({ resource ("small", "small.wav", encoded ("SMALL")),
                                   resource ("big", "big.wav", encoded (big)) },
                                 { "small", "big" });
    const auto before = entriesOf (folder);
    bool installed = true;
    {
        // Going past the file size limit raises SIGXFSZ, which by default ends the process. When
        // it is ignored, the write fails with an error that the code under test can report.
        const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit previous {};
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit is lowered, so the process may raise it again without special
        // rights. It applies to every file the process writes, so nothing but the install runs
        // under it.
        limited.rlim_cur = 4096;
        setrlimit (RLIMIT_FSIZE, &limited);
        installed = installResources (halfway, folder, error);
        // The limit is lifted before the handler comes back, so the default action is never in
        // force while the limit is low.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    EXPECT_FALSE (installed);
    EXPECT_EQ (error, "Cannot write " + folder.getChildFile ("big.wav").getFullPathName());
    EXPECT_EQ (entriesOf (folder), sorted ({ "pad.wav", "pad (2).wav", "pad (3).wav", "small.wav" }));
    EXPECT_EQ (contentOf (folder.getChildFile ("small.wav")), "SMALL");
}
