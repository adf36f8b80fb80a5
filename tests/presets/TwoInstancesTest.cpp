/*
 * Checks that plug-in instances which share one user preset folder keep each other's favourites,
 * saves and renames. The first test interleaves the calls of two instances in one process; the
 * others fork two children with inProcesses, which start their work together and send one string
 * each back through a pipe. A child changes just its own copy of the manager, so the parent judges
 * by those strings and by the files, after a rescan where it needs the manager's list. describe
 * packs a result into such a string, and the tests cut it apart again at the bars.
 */
#include "PresetTestSupport.h"
#include "support/TempHome.h"

#include <atomic>
#include <functional>
#include <string>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane::test;
using orl::presets::PresetInfo;
using orl::presets::PresetStatus;

namespace
{
/** Runs work (i) in n forked processes that start it at the same moment, as two hosts with
    one plug-in each would, and returns what each one reported, in process order. Each child
    works on its own copy of the parent's objects and reaches the others only through the
    files. */
std::vector<juce::String> inProcesses (int n, const std::function<juce::String (int)>& work)
{
    // The counter has to lie in shared memory. An ordinary variable would be copied at the fork,
    // so each child would see its own increment alone and spin forever in the wait below.
    auto* ready = static_cast<std::atomic<int>*> (
        ::mmap (nullptr, sizeof (std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (ready == MAP_FAILED)
    {
        ADD_FAILURE() << "no shared memory";
        return {};
    }
    new (ready) std::atomic<int> (0);

    // Holds each child's pid with the read end of its pipe, in the order of starting, so that
    // reports[i] belongs to process i.
    std::vector<std::pair<pid_t, int>> children;
    for (int i = 0; i < n; ++i)
    {
        int fds[2];
        if (::pipe (fds) != 0)
            break;

        const auto pid = ::fork();
        if (pid == 0)
        {
            ::close (fds[0]);
            // Forked children share the dependency's random source of temporary file names,
            // which processes started apart seed apart: each child moves it on by its own
            // distance, beyond what the other draws.
            const auto skip = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("skip");
            // With two children, process 0 draws 1000 names and process 1 draws 2000. A
            // TemporaryFile picks a name without creating the file, so the loop leaves nothing on
            // disk.
            for (int k = 0; k < (i + 1) * 1000; ++k)
                juce::TemporaryFile drawn (skip, 0);
            // Counting in comes after the draws: the child with the longer loop would otherwise
            // start its work later than the other, and the race would be lost before it began.
            ready->fetch_add (1);
            while (ready->load() < n)
            {
            }
            // A failed expectation inside work would be recorded in the child alone and would not
            // fail the parent's test, so work has to return whatever is to be checked.
            const auto report = work (i).toStdString();
            // The child ends with _exit straight after this write: it neither returns into the
            // rest of the test nor runs the exit handlers and static destructors it inherited.
            [[maybe_unused]] const auto written = ::write (fds[1], report.data(), report.size());
            ::_exit (0);
        }

        ::close (fds[1]);
        // The parent has closed its write end by now. Were it still open, the read loop below
        // would never meet the end of the data.
        children.emplace_back (pid, fds[0]);
    }

    std::vector<juce::String> reports;
    for (const auto& [pid, fd] : children)
    {
        std::string report;
        char buffer[4096];
        // Reading to the end comes before waitpid: a child whose report is larger than the pipe
        // holds blocks in write until someone reads.
        for (ssize_t got; (got = ::read (fd, buffer, sizeof (buffer))) > 0;)
            report.append (buffer, (size_t) got);
        ::close (fd);
        int status = 0;
        ::waitpid (pid, &status, 0);
        // A child that crashed fails here, yet its report, perhaps empty, is still added, so the
        // later ones keep their positions.
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "child " << pid;
        reports.push_back (juce::String (report));
    }

    ::munmap (ready, sizeof (std::atomic<int>));
    return reports;
}

PresetInfo named (const juce::String& name)
{
    PresetInfo info;
    info.name = name;
    return info;
}

// Gives status|key|message. A refusal has an empty key, as in "2||A user preset named ...", so the
// first two bars are where the tests cut.
juce::String describe (const orl::presets::PresetResult& result)
{
    return juce::String (result.status) + "|" + result.key + "|" + result.message;
}

/** One instance with its presets started, its user folder in a fresh home folder. */
struct InstanceAtHome
{
    InstanceAtHome() { processor.startPresets (PresetProcessor::table (3)); }

    // Declared before the processor, so the fresh home is in place when the processor is built and
    // outlives it.
    TempHome home;
    PresetProcessor processor;
};

// Reads the file itself and not a manager's list, in file order. A missing or unparsable file
// gives an empty array.
juce::StringArray keysInFavouritesFile (const juce::File& folder)
{
    juce::StringArray keys;
    if (const auto xml = juce::parseXML (folder.getChildFile ("favourites.xml")))
        for (auto* child : xml->getChildIterator())
            keys.add (child->getStringAttribute ("key"));
    return keys;
}
} // namespace

TEST (TwoInstances, StarsOfOneInstanceSurviveTheOthersChanges)
{
    TempHome home;
    PresetProcessor first, second;
    first.startPresets (PresetProcessor::table (3));
    second.startPresets (PresetProcessor::table (3));
    const auto folder = first.presets().getUserFolder();
    ASSERT_EQ (folder, second.presets().getUserFolder());

    ASSERT_TRUE (first.presets().saveAs (named ("Pad"), false).succeeded());
    first.presets().rescan(); // the browser of the first instance is open
    second.presets().rescan();

    second.presets().setFavourite ("factory:Preset 1", true);
    first.presets().setFavourite ("factory:Preset 2", true);
    second.presets().setFavourite ("user:Pad.cvpreset", true);
    first.presets().setFavourite ("factory:Preset 0", true);
    second.presets().setFavourite ("factory:Preset 2", false);
    // The file goes through 1; 1, 2; 1, 2, Pad; 1, 2, Pad, 0; and ends as 1, Pad, 0. The last call
    // removes a star that the other instance set, so each toggle has to start from the file.
    EXPECT_EQ (keysInFavouritesFile (folder),
               (juce::StringArray { "factory:Preset 1", "user:Pad.cvpreset", "factory:Preset 0" }));
    EXPECT_EQ (second.presets().catalogue().getFavourites(), keysInFavouritesFile (folder)) << "a toggle brings the list up to date";

    // Rename and delete keep the favourites file in step the same way.
    first.presets().rename ("user:Pad.cvpreset", "Lead");
    second.presets().setFavourite ("factory:Preset 2", true);
    // Rename drops the old key and appends the new one: 1, Pad, 0 becomes 1, 0, Lead, and the new
    // star follows it.
    EXPECT_EQ (keysInFavouritesFile (folder),
               (juce::StringArray { "factory:Preset 1", "factory:Preset 0", "user:Lead.cvpreset", "factory:Preset 2" }));
    second.presets().rescan();
    second.presets().remove ("user:Lead.cvpreset");
    first.presets().setFavourite ("factory:Preset 1", false);
    EXPECT_EQ (keysInFavouritesFile (folder), (juce::StringArray { "factory:Preset 0", "factory:Preset 2" }));
}

TEST (TwoInstances, TwoProcessesStarringAtOnceKeepEveryStar)
{
    InstanceAtHome instance;
    auto& manager = instance.processor.presets();
    const auto folder = manager.getUserFolder();
    manager.setFavourite ("factory:Preset 0", true); // the folder and the file exist
    constexpr int starsEach = 150;

    inProcesses (2, [&] (int process)
                 {
        manager.rescan();
        for (int i = 0; i < starsEach; ++i)
        {
            // The process number keeps the two sets of keys apart, so a missing key means that one
            // process overwrote the other's change.
            const auto key = "factory:" + juce::String (process) + "-" + juce::String (i);
            manager.setFavourite (key, true);
            if (i % 3 == 2)
                manager.setFavourite (key, false);
        }
        return juce::String(); });

    const auto keys = keysInFavouritesFile (folder);
    // Each process withdraws 50 of its 150 stars, so 1 + 2 * 100 = 201 keys remain.
    EXPECT_EQ (keys.size(), 1 + 2 * (starsEach - starsEach / 3));
    EXPECT_TRUE (keys.contains ("factory:Preset 0"));
    for (int process = 0; process < 2; ++process)
        for (int i = 0; i < starsEach; ++i)
            EXPECT_EQ (keys.contains ("factory:" + juce::String (process) + "-" + juce::String (i)), i % 3 != 2)
                << process << " " << i;
}

TEST (TwoInstances, TwoProcessesSavingOneNewNameNeverShareAFile)
{
    InstanceAtHome instance;
    auto& processor = instance.processor;
    auto& manager = processor.presets();
    const auto folder = manager.getUserFolder();
    ASSERT_TRUE (manager.saveAs (named ("Seed"), false).succeeded()); // the folder exists

    int contested = 0;
    for (int round = 0; round < 40; ++round)
    {
        const auto name = "Race " + juce::String (round);
        manager.rescan(); // both look before either writes
        const auto reports = inProcesses (2, [&] (int process)
                                          {
            // Process 0 saves mix 10 and process 1 saves 11, so the value in a file tells who
            // wrote it.
            setReal (processor, "mix", (float) (10 + process));
            return describe (manager.saveAs (named (name), false)); });
        ASSERT_EQ (reports.size(), 2u);

        juce::StringArray savedKeys;
        for (int process = 0; process < 2; ++process)
        {
            const auto& report = reports[(size_t) process];
            const auto status = report.upToFirstOccurrenceOf ("|", false, false).getIntValue();
            if (status != PresetStatus::ok)
            {
                // The loser finds the other's preset under that name.
                EXPECT_EQ (status, PresetStatus::nameTaken) << report;
                EXPECT_TRUE (report.endsWith ("|A user preset named \"" + name + "\" already exists.")) << report;
                ++contested;
                continue;
            }

            // Every "Saved" has a file of its own, which holds what that process saved.
            const auto key = report.fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false);
            EXPECT_FALSE (savedKeys.contains (key)) << "two processes were told \"Saved\" into " << key;
            savedKeys.add (key);
            orl::presets::PresetData data;
            juce::String error;
            ASSERT_TRUE (orl::presets::loadPresetFile (folder.getChildFile (key.fromFirstOccurrenceOf (":", false, false)),
                                                       manager.expectation(), data, error))
                << error;
            EXPECT_NEAR (data.values["mix"], 10.0f + (float) process, 1.0e-4f) << key;
        }
        // At most one of the two may be refused: somebody must have got the name.
        EXPECT_FALSE (savedKeys.isEmpty()) << round;
    }
    manager.rescan();
    // Three factory presets, Seed and at least one per round make 44. There may be more, as a
    // round where both succeed adds two.
    EXPECT_GE ((int) manager.entries().size(), 3 + 1 + 40);
    // Recorded and not asserted, because timing decides how many rounds end in a refusal.
    RecordProperty ("contestedRounds", contested);
}

TEST (TwoInstances, TwoProcessesMakingTheFolderAtOnceBothSave)
{
    TempHome home;
    for (int round = 0; round < 30; ++round)
    {
        PresetProcessor processor;
        // Three levels of this path are new in each round, and the preset names differ, so the
        // making of the folders is what the children compete for.
        const auto folder = home.folder().getChildFile ("round " + juce::String (round)).getChildFile ("Presets/Tester");
        processor.startPresets (PresetProcessor::table (3), {}, folder);
        auto& manager = processor.presets();

        const auto reports = inProcesses (2, [&] (int process)
                                          { return describe (manager.saveAs (named ("Mine " + juce::String (process)), false)); });
        ASSERT_EQ (reports.size(), 2u);
        for (int process = 0; process < 2; ++process)
            EXPECT_EQ (reports[(size_t) process], "0|user:Mine " + juce::String (process) + ".cvpreset|Saved \"Mine " + juce::String (process) + "\"")
                << round;
    }
}

TEST (TwoInstances, TwoProcessesRenamingToOneNameLoseNoPreset)
{
    InstanceAtHome instance;
    auto& manager = instance.processor.presets();

    for (int round = 0; round < 20; ++round)
    {
        const auto r = juce::String (round);
        ASSERT_TRUE (manager.saveAs (named ("A " + r), false).succeeded());
        ASSERT_TRUE (manager.saveAs (named ("B " + r), false).succeeded());
        manager.rescan();

        const auto reports = inProcesses (2, [&] (int process)
                                          { return describe (manager.rename ("user:" + juce::String (process == 0 ? "A " : "B ") + r + ".cvpreset", "Same " + r)); });
        ASSERT_EQ (reports.size(), 2u);

        // Both presets are still there: each rename either took a file of its own or was
        // told that the name is taken and left its preset as it was.
        manager.rescan();
        int presetsOfRound = 0;
        // The space before the number matters: in round 1, "A 11" ends with "1" but not with " 1".
        for (const auto& entry : manager.entries())
            presetsOfRound += entry.kind == orl::presets::PresetKind::user && entry.info.name.endsWith (" " + r) ? 1 : 0;
        EXPECT_EQ (presetsOfRound, 2) << reports[0] << " / " << reports[1];

        for (int process = 0; process < 2; ++process)
        {
            const auto& report = reports[(size_t) process];
            const auto oldKey = "user:" + juce::String (process == 0 ? "A " : "B ") + r + ".cvpreset";
            if (report.startsWith ("0|"))
            {
                const auto* entry = manager.findEntry (report.fromFirstOccurrenceOf ("|", false, false).upToFirstOccurrenceOf ("|", false, false));
                ASSERT_NE (entry, nullptr) << report;
                EXPECT_EQ (entry->info.name, "Same " + r);
            }
            else
            {
                EXPECT_EQ (report, "2||A user preset named \"Same " + r + "\" already exists.");
                EXPECT_NE (manager.findEntry (oldKey), nullptr) << report;
            }
        }
        // Equal reports would also mean that both were refused, since the two refusals read alike.
        EXPECT_NE (reports[0], reports[1]) << "two renames were told they wrote one file";
    }
}
