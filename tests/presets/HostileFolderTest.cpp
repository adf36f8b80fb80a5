/*
 * Runs a whole PresetManager over a temporary user folder that holds what ordinary saving would
 * not leave there: named pipes, huge favourites lists, crafted extra state, long runs of markup.
 * The tests write files directly, so the manager lists them only after a rescan, whereas an import
 * reads its source file straight away. Calls that might block run on a second thread with a time
 * limit. Cost is judged by comparing a size with four times that size, not against a fixed time,
 * so it does not depend on the machine.
 */
#include "PresetTestSupport.h"
#include "support/LeastTime.h"
#include "support/TempHome.h"

#include "presets/SafeXmlParse.h"

#include <future>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane::test;
using orl::presets::PresetStatus;

namespace
{
// The name goes in without escaping, so it must not contain XML special characters. The tail lands
// after Parameters inside the root, which is where Extras and Resources belong.
juce::String presetWith (const juce::String& name, const juce::String& tail = {})
{
    return "<CorvanePreset format=\"1\" product=\"com.corvane.tester\"><Info name=\"" + name + "\" category=\"\"/>"
                                                                                               "<Parameters><Param id=\"mix\" value=\"20\"/></Parameters>"
        + tail + "</CorvanePreset>";
}

// ASSERT_TRUE needs a function returning void. On failure it leaves this helper only: the test is
// marked as failed but carries on.
void write (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
}

// Names come in the manager's own order; a test that does not want to depend on it sorts them
// first.
juce::StringArray userNames (orl::presets::PresetManager& manager)
{
    juce::StringArray names;
    for (const auto& entry : manager.entries())
        if (entry.kind == orl::presets::PresetKind::user)
            names.add (entry.info.name);
    return names;
}

// Counts direct entries, folders included but hidden ones not.
int filesIn (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles);
}

/** Runs the call on another thread; when it has not returned after a while, the pipes are
    opened for writing so that a reader stuck in open() comes free, and the call counts as
    hung. */
bool returnsWithoutBlocking (std::function<void()> call, const std::vector<juce::File>& pipes)
{
    // The async policy forces a real thread. A deferred call would not start until waited for, and
    // wait_for would never report it as ready.
    auto done = std::async (std::launch::async, std::move (call));
    if (done.wait_for (std::chrono::seconds (20)) == std::future_status::ready)
        return true;

    for (const auto& pipe : pipes)
    {
        // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is reading,
        // instead of blocking here too. When a reader is waiting, the open succeeds and releases
        // it, and the close then gives it end of file.
        const auto fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
    }
    // The call holds references to the test's locals, so it has to finish before this function
    // returns.
    done.wait();
    return false;
}

// Members are built in the order declared: the temporary home comes before the processor and
// outlives it.
struct HostileFolder : ::testing::Test
{
    HostileFolder()
    {
        // The presets must be started before the next line asks the manager for its folder.
        processor.startPresets (PresetProcessor::table (3));
        folder = manager().getUserFolder();
        folder.createDirectory();
    }

    orl::presets::PresetManager& manager() { return processor.presets(); }

    TempHome home;
    PresetProcessor processor;
    juce::File folder;
};
} // namespace

// Opening a pipe for reading blocks until a writer appears, so one pipe in the folder could stop a
// scan for good. Pipes stand here in for a preset, the favourites list and a sample, to cover
// rescan, import and export.
TEST_F (HostileFolder, NamedPipesAreNeverOpened)
{
    // A normal preset beside the pipes shows that the scan goes on past them and does not just
    // give up.
    write (folder.getChildFile ("Real.cvpreset"), presetWith ("Real"));
    const auto pipe = folder.getChildFile ("Pipe.cvpreset");
    const auto favourites = folder.getChildFile ("favourites.xml");
    const auto resource = home.folder().getChildFile ("sample.wav");
    for (const auto& file : { pipe, favourites, resource })
        ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_TRUE (returnsWithoutBlocking ([&]
                                         { manager().rescan(); }, { pipe, favourites }));
    EXPECT_EQ (userNames (manager()), juce::StringArray ("Real"));
    EXPECT_TRUE (manager().catalogue().getFavourites().isEmpty());

    orl::presets::PresetResult imported;
    EXPECT_TRUE (returnsWithoutBlocking ([&]
                                         { imported = manager().importPreset (pipe); }, { pipe }));
    EXPECT_EQ (imported.status, PresetStatus::invalid);
    // A pipe is reported like a file that is not there.
    EXPECT_EQ (imported.message, "File not found: " + pipe.getFullPathName());

    // A preset whose extra state refers to a pipe exports without it.
    write (folder.getChildFile ("Refers.cvpreset"),
           presetWith ("Refers", "<Extras><Sample cvResourceId=\"s\" cvResourcePath=\"" + resource.getFullPathName() + "\"/></Extras>"));
    // The export looks the preset up by its key, "user:" and the file name, so the manager has to
    // have listed it first.
    manager().rescan();
    orl::presets::PresetResult exported;
    const auto destination = home.folder().getChildFile ("out.cvpreset");
    EXPECT_TRUE (returnsWithoutBlocking ([&]
                                         { exported = manager().exportPreset ("user:Refers.cvpreset", destination); }, { resource }));
    EXPECT_TRUE (exported.succeeded()) << exported.message;
    EXPECT_TRUE (exported.message.endsWith (". Not included (missing or too large): sample.wav")) << exported.message;
}

TEST_F (HostileFolder, FavouritesLookUpsStayConstantWithManyKeys)
{
    write (folder.getChildFile ("Real.cvpreset"), presetWith ("Real"));
    const auto favouritesWith = [&] (int n)
    {
        juce::MemoryOutputStream text;
        text << "<Favourites product=\"com.corvane.tester\">";
        for (int i = 0; i < n; ++i)
            text << "<Favourite key=\"user:" << i << ".cvpreset\"/>";
        // The one key with a real preset comes last, so a search through the list from the front
        // would have to pass all the others.
        text << "<Favourite key=\"user:Real.cvpreset\"/></Favourites>";
        write (folder.getChildFile ("favourites.xml"), text.toString());
    };

    // Compares 20,000 keys with 80,000. The bound of 8 used below lies between linear and
    // quadratic growth, and the added 5 ms keep very short times from failing on noise.
    constexpr int n = 20000;
    const auto timeWith = [&] (int count)
    {
        // Written before the clock starts, so that only the rescan and the filter are measured.
        favouritesWith (count);
        const auto cost = leastTime ([&]
                                     { manager().rescan(); (void) manager().filter ({}, {}, 3); });
        // All keys must have been read, even those without a preset; a list cut short would look
        // fast for the wrong reason.
        EXPECT_EQ (manager().catalogue().getFavourites().size(), count + 1);
        return cost;
    };
    const auto [costSmall, costLarge] = leastGrowth ([&]
                                                     { return timeWith (n); }, [&]
                                                     { return timeWith (4 * n); });
    EXPECT_TRUE (manager().isFavourite ("user:Real.cvpreset"));
    EXPECT_EQ (manager().filter ({}, {}, 3).size(), 1u);

    // Linear cost grows four times, a quadratic one sixteen times.
    EXPECT_LT (costLarge, 8.0 * costSmall + 0.005) << costSmall << " s, then " << costLarge << " s";
}

// An embedded file is written only if the extras refer to it, and the number of files one import
// may write is capped. Past the cap the import is refused as a whole.
TEST_F (HostileFolder, ImportInstallsOnlyReferencedResourcesUpToTheCap)
{
    const auto resources = folder.getChildFile ("Resources");
    // Ids run from r0 in both lists, so the smaller count decides how many match. Every file is
    // called pad.wav but has its own content, so none can be reused and each needs a new name.
    const auto presetReferring = [] (const juce::String& name, int referenced, int embedded)
    {
        juce::String extras ("<Extras>"), list ("<Resources>");
        for (int i = 0; i < referenced; ++i)
            extras << "<Sample cvResourceId=\"r" << i << "\" cvResourcePath=\"\"/>";
        for (int i = 0; i < embedded; ++i)
        {
            const juce::String content ("content " + juce::String (i));
            list << "<Resource id=\"r" << i << "\" fileName=\"pad.wav\" data=\""
                 << juce::MemoryBlock (content.toRawUTF8(), content.getNumBytesAsUTF8()).toBase64Encoding() << "\"/>";
        }
        return presetWith (name, extras + "</Extras>" + list + "</Resources>");
    };

    // 2,000 embedded files under one name, one of them referred to.
    const auto many = home.folder().getChildFile ("many.cvpreset");
    write (many, presetReferring ("Many", 1, 2000));
    const auto result = manager().importPreset (many);
    ASSERT_TRUE (result.succeeded()) << result.message;
    EXPECT_EQ (filesIn (resources), 1);

    // Past the cap nothing at all is written; at the cap every file is.
    resources.deleteRecursively();
    const auto before = filesIn (folder);
    const auto past = home.folder().getChildFile ("past.cvpreset");
    // One reference over the cap. The cap has to stay below 2,000 for this case, so that every
    // reference finds an embedded file.
    write (past, presetReferring ("Past", orl::presets::maxInstalledResources + 1, 2000));
    const auto refused = manager().importPreset (past);
    EXPECT_EQ (refused.status, PresetStatus::fileError);
    EXPECT_EQ (refused.message, "The file is too large to be a preset.");
    EXPECT_FALSE (resources.exists());
    EXPECT_EQ (filesIn (folder), before);

    const auto atCap = home.folder().getChildFile ("cap.cvpreset");
    write (atCap, presetReferring ("Cap", orl::presets::maxInstalledResources, orl::presets::maxInstalledResources));
    const auto accepted = manager().importPreset (atCap);
    EXPECT_TRUE (accepted.succeeded()) << accepted.message;
    EXPECT_EQ (filesIn (resources), orl::presets::maxInstalledResources);
}

// JUCE reads an attribute with the base64: prefix as binary data, starting with its byte count.
// Such attributes must be dropped while the rest of the preset still loads.
TEST_F (HostileFolder, CraftedExtraStateNeitherStopsARescanNorFillsMemory)
{
    // Base64 counts the decoder would allocate unchecked, in both trees.
    write (folder.getChildFile ("Base64.cvpreset"),
           presetWith ("Base64", "<Extras base64:x=\"-1.AA\"><n base64:y=\"2000000000.AA\" keep=\"1\"/></Extras>"
                                 "<Resources base64:z=\"-1.A\"><Resource base64:id=\"2000000000.AA\"/></Resources>"));
    // Past the reader's limits on elements and on distinct names.
    write (folder.getChildFile ("Elements.cvpreset"),
           presetWith ("Elements", "<Extras>" + juce::String::repeatedString ("<e/>", orl::presets::maxXmlElements) + "</Extras>"));
    // These attributes alone reach the limit on distinct names, and the other names in the
    // document take it past. The elements above work the same way, with the root, Info and the
    // rest on top.
    juce::String names;
    for (int i = 0; i < orl::presets::maxXmlDistinctNames; ++i)
        names << " n" << i << "=\"\"";
    write (folder.getChildFile ("Names.cvpreset"), presetWith ("Names", "<Extras" + names + "><x/></Extras>"));

    EXPECT_NO_THROW (manager().rescan());
    EXPECT_EQ (userNames (manager()), juce::StringArray ("Base64"));

    const auto* entry = manager().findEntry ("user:Base64.cvpreset");
    ASSERT_NE (entry, nullptr);
    orl::presets::PresetData data;
    juce::String error;
    ASSERT_TRUE (orl::presets::loadPresetFile (entry->file, manager().expectation(), data, error)) << error;
    EXPECT_EQ (data.extras.getNumProperties(), 0);
    // Only "keep" is left on the child; base64:y is gone.
    EXPECT_EQ (data.extras.getChild (0).getNumProperties(), 1);
    EXPECT_EQ (data.resources.getNumProperties(), 0);

    // The rescan only shows that the two files are not listed. Loading them directly gives the
    // reason, which proves that each met the limit it was made for.
    for (const auto& [file, reason] : { std::pair<const char*, const char*> { "Elements.cvpreset", "too many elements" },
                                        { "Names.cvpreset", "too many distinct names" } })
    {
        EXPECT_FALSE (orl::presets::loadPresetFile (folder.getChildFile (file), manager().expectation(), data, error));
        EXPECT_EQ (error, juce::String ("The file is damaged or not a preset (") + reason + ").");
    }
}

TEST_F (HostileFolder, RunsOfMarkupInAPresetCostTimeInProportionToTheirLength)
{
    const auto file = folder.getChildFile ("Run.cvpreset");
    // Neither unit is an element, so the limit on elements does not end such a run early. The x
    // element after it forces the reader through the whole run.
    for (const juce::String unit : { "<?a?>", "<!--c-->" })
    {
        constexpr int n = 40000;
        const auto timeWith = [&] (int count)
        {
            // Each size replaces the same file, so the folder holds one preset whichever was
            // measured last.
            write (file, presetWith ("Run", "<Extras>" + juce::String::repeatedString (unit, count) + "<x/></Extras>"));
            return leastTime ([&]
                              { manager().rescan(); });
        };
        const auto [costSmall, costLarge] = leastGrowth ([&]
                                                         { return timeWith (n); }, [&]
                                                         { return timeWith (4 * n); });
        // The preset must still be accepted, or the times would only show how fast a file is
        // refused.
        EXPECT_EQ (userNames (manager()), juce::StringArray ("Run"));
        EXPECT_LT (costLarge, 8.0 * costSmall + 0.005) << unit << ": " << costSmall << " s, then " << costLarge << " s";
    }
}

TEST_F (HostileFolder, UniqueImportNamesFitTheNameLimit)
{
    // 59 letters and five more characters make 64, the longest name allowed. Adding " (2)" leaves
    // room for 60 characters of it, which end in the space.
    const auto longName = juce::String::repeatedString ("a", 59) + " bcde";
    ASSERT_EQ (longName.length(), orl::presets::maxFieldLength);
    const auto source = home.folder().getChildFile ("long.cvpreset");
    write (source, presetWith (longName));

    juce::StringArray imported;
    for (int i = 0; i < 3; ++i)
    {
        // The same file is imported each time, so the second and third must find a new name.
        const auto result = manager().importPreset (source);
        ASSERT_TRUE (result.succeeded()) << result.message;
        imported.add (manager().currentPreset().name);
    }

    // The cut lands on the space, which is dropped: a double space would not come back.
    const juce::StringArray expected { longName, juce::String::repeatedString ("a", 59) + " (2)",
                                       juce::String::repeatedString ("a", 59) + " (3)" };
    // Compared before sorting, as the order of the imports matters here.
    EXPECT_EQ (imported.joinIntoString ("|"), expected.joinIntoString ("|"));
    // The names have to survive being saved and read again. The order after a rescan is not part
    // of this check, so both lists are sorted.
    manager().rescan();
    auto names = userNames (manager());
    names.sort (false);
    imported.sort (false);
    EXPECT_EQ (names, imported);
}

TEST_F (HostileFolder, AFileThePreCheckPassedButTheParserRefusedGivesAClearResult)
{
    const auto fixture = juce::File (CORVANE_PRESETFILE_FIXTURES).getChildFile ("scanner-accepts-parser-refuses.cvpreset");
    // Without the fixture the folder would stay empty, and the check after the rescan would pass
    // without testing anything.
    ASSERT_TRUE (fixture.existsAsFile());
    fixture.copyFileTo (folder.getChildFile ("Fixture.cvpreset"));
    manager().rescan();
    EXPECT_TRUE (userNames (manager()).isEmpty());

    const auto result = manager().importPreset (fixture);
    EXPECT_EQ (result.status, PresetStatus::invalid);
    // Only the start is fixed; the reason in brackets is left open.
    EXPECT_TRUE (result.message.startsWith ("The file is damaged or not a preset (")) << result.message;
}
