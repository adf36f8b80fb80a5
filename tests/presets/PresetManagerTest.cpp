/*
 * Drives a preset manager through its processor and checks what a load does to the parameters, the
 * current-preset record, the state tree and the host's program number. Some tests use
 * WendalProcessor with its own factory table, others use PresetProcessor, where the table and
 * hooks are chosen by the test. A load sets the parameters and keeps a baseline of values, against
 * which isModified() later compares. Loading over unsaved edits stashes them until
 * restoreUnsavedEdits() brings them back. Refused loads must leave that whole picture as it was.
 */
#include "PresetTestSupport.h"
#include "support/TempHome.h"

#include "WendalProcessor.h"

using namespace corvane::test;
using orl::presets::PresetKind;
using orl::presets::PresetStatus;

TEST (PresetManager, startsOnTheFirstFactoryPresetWithoutTouchingDisk)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();

    EXPECT_EQ (manager.product().id, "com.corvane.wendal");
    EXPECT_EQ (manager.product().name, "Wendal");
    EXPECT_EQ (manager.product().displayName, "Corvane Wendal");
    EXPECT_EQ (manager.getUserFolder(), home.presetFolder ("Wendal"));
    // Checked after the manager has started and been asked for its folder, so neither step may
    // create anything on disk.
    EXPECT_FALSE (home.folder().getChildFile (".config").exists());

    const auto current = manager.currentPreset();
    EXPECT_EQ (current.key, "factory:Default");
    EXPECT_EQ (current.name, "Default");
    EXPECT_EQ (current.kind, PresetKind::factory);
    EXPECT_EQ (current.factoryIndex, 0);
    // No load has happened yet, so there is no baseline, although the record already names the
    // first preset.
    EXPECT_TRUE (current.baseline.empty());
    EXPECT_FALSE (manager.isModified());
    EXPECT_EQ (manager.currentProgram.load(), 0);
    EXPECT_EQ (processor.apvts.state.getProperty ("presetKey").toString(), "factory:Default");
    EXPECT_EQ ((int) processor.apvts.state.getProperty ("program"), 0);

    // Without a baseline the first preset's own values are the reference.
    setReal (processor, "mix", 60.0f);
    EXPECT_TRUE (manager.isModified());

    // A folder that is given is used as it is, and the default filter keeps out "bypass".
    PresetProcessor other;
    other.startPresets (PresetProcessor::table (2), {}, home.folder().getChildFile ("elsewhere"));
    EXPECT_EQ (other.presets().getUserFolder(), home.folder().getChildFile ("elsewhere"));
    for (auto* p : other.presets().presetParameters (false))
        EXPECT_NE (p->getParameterID(), "bypass");
    // The five rows of the test table less "bypass" leave tone, mix, depth and output.
    EXPECT_EQ (other.presets().presetParameters (true).size(), 4u);
}

TEST (PresetManager, factoryLoadMovesOnlyDifferingParametersInsideGestures)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();
    // Switched away from its default so that a load which touched it would show. It must still be
    // 1 after both loads below.
    param (processor, "bypass").setValueNotifyingHost (1.0f);
    setReal (processor, "mix", 100.0f); // "Worn Cassette" has mix 100 already

    // Attached after the set-up, so the two changes above are not recorded.
    ParameterRecorder recorder (processor);
    ProgramChangeCounter programChanges (processor);
    const auto result = manager.load ("factory:Worn Cassette");

    EXPECT_EQ (result.status, PresetStatus::ok);
    EXPECT_EQ (result.key, "factory:Worn Cassette");
    EXPECT_EQ (result.message, "");
    // The moved parameters appear in order, without "mix", which already had its value. Each move
    // has its own gesture, hence 3 begins and 3 ends, while the host hears of one program change
    // for the whole load.
    EXPECT_EQ (recorder.changed, (std::vector<juce::String> { "rate", "depth", "output" }));
    EXPECT_EQ (recorder.changesOutsideGestures, 0);
    EXPECT_EQ (recorder.gestureBegins, 3);
    EXPECT_EQ (recorder.gestureEnds, 3);
    EXPECT_EQ (programChanges.count, 1);
    EXPECT_NEAR (realValue (processor, "rate"), 1.6f, 1e-6f);
    EXPECT_NEAR (realValue (processor, "depth"), 22.0f, 1e-4f);
    EXPECT_NEAR (realValue (processor, "output"), -3.0f, 1e-4f);
    EXPECT_EQ (param (processor, "bypass").getValue(), 1.0f);
    EXPECT_EQ (manager.currentProgram.load(), 10);

    const auto current = manager.currentPreset();
    EXPECT_EQ (current.key, "factory:Worn Cassette");
    EXPECT_EQ (current.factoryIndex, 10);
    // The baseline covers all four sound parameters, not just the three that moved. Otherwise a
    // later edit to "mix" could not be noticed.
    EXPECT_EQ (current.baseline.size(), 4u);
    EXPECT_FALSE (manager.isModified());

    // Loading it again sends nothing to the parameters but still takes the preset over.
    recorder.changed.clear();
    EXPECT_EQ (manager.loadFactoryPreset (10).status, PresetStatus::ok);
    EXPECT_TRUE (recorder.changed.empty());
    // The gesture counts were not cleared, so 3 means that no gesture was added. The program
    // change is still announced and raises that count to 2.
    EXPECT_EQ (recorder.gestureBegins, 3);
    EXPECT_EQ (programChanges.count, 2);

    // "Default" brings every sound parameter back to its default.
    manager.loadFactoryPreset (0);
    EXPECT_NEAR (realValue (processor, "rate"), 0.5f, 1e-6f);
    EXPECT_NEAR (realValue (processor, "depth"), 30.0f, 1e-4f);
    EXPECT_NEAR (realValue (processor, "mix"), 50.0f, 1e-4f);
    EXPECT_NEAR (realValue (processor, "output"), 0.0f, 1e-4f);
    EXPECT_EQ (param (processor, "bypass").getValue(), 1.0f);
}

TEST (PresetManager, hostProgramsFollowTheFactoryTable)
{
    TempHome home;
    PresetProcessor processor;
    // Before presets start there is one program without a name, and selecting it must be harmless.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "");
    processor.setCurrentProgram (0);

    processor.startPresets (PresetProcessor::table (40));
    EXPECT_EQ (processor.getNumPrograms(), 40);
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);

    // Preset 3 sets mix to 10 + 3 = 13, so a reload in the loop below would replace 77 and be
    // seen.
    setReal (processor, "mix", 77.0f);
    // 3 is already current, 40 is one past the last index, 39, and -1 lies below the first. A host
    // may send any of them, and none may load a preset or discard edits.
    for (int index : { 3, 40, -1 })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 3) << index;
        EXPECT_NEAR (realValue (processor, "mix"), 77.0f, 1e-4f) << "edits survive " << index;
    }

    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.presets().currentPreset().key, "factory:Preset 5");

    // One preset gives the same program count as none, but now the program has a name.
    PresetProcessor single;
    single.startPresets (PresetProcessor::table (1));
    EXPECT_EQ (single.getNumPrograms(), 1);
    EXPECT_EQ (single.getProgramName (0), "Preset 0");
}

TEST (PresetManager, loadRefusalsChangeNothing)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();
    // Starts from a preset other than the first, so that a refusal which fell back to the start
    // state would be noticed.
    manager.loadFactoryPreset (4);
    const auto before = normalisedValues (processor);

    const struct
    {
        // Wrapped in a function so that the call runs inside the loop and not while the table is
        // built.
        std::function<orl::presets::PresetResult()> call;
        int status;
        const char* message;
    } cases[] = {
        { [&]
          { return manager.load ("factory:Nothing Like It"); }, PresetStatus::notFound, "That factory preset no longer exists." },
        { [&]
          { return manager.load ("factory:"); }, PresetStatus::notFound, "That factory preset no longer exists." },
        { [&]
          { return manager.load ("user:Missing.cvpreset"); }, PresetStatus::notFound, "The preset file no longer exists." },
        { [&]
          { return manager.load ("Factory:Default"); }, PresetStatus::notFound, "The preset file no longer exists." },
        { [&]
          { return manager.loadFactoryPreset (32); }, PresetStatus::notFound, "No such factory preset." },
        { [&]
          { return manager.loadFactoryPreset (-1); }, PresetStatus::notFound, "No such factory preset." },
    };
    // Just the exact prefix "factory:" selects the factory message. "Factory:Default" differs in
    // case and is answered like a missing user file, while a bad index has a message of its own.
    for (const auto& c : cases)
    {
        const auto result = c.call();
        EXPECT_EQ (result.status, c.status) << c.message;
        EXPECT_EQ (result.message, c.message);
        // A refusal returns no key, so the result cannot be taken for a loaded preset.
        EXPECT_EQ (result.key, "");
    }
    EXPECT_EQ (normalisedValues (processor), before);
    EXPECT_EQ (manager.currentPreset().key, "factory:Soft Focus");
    EXPECT_EQ (manager.currentProgram.load(), 4);
}

TEST (PresetManager, modifiedRuleAtItsEdge)
{
    TempHome home;
    PresetProcessor processor;
    auto table = PresetProcessor::table (4);
    // table() would give row 0 a tone of 0 and a mix of 10. Starting up does not apply the values
    // of row 0, so a new processor would then count as modified at once.
    table[0].values = { { "tone", 0.5f } }; // the parameter defaults
    processor.startPresets (table);
    auto& manager = processor.presets();
    auto& tone = param (processor, "tone");

    // Row 0 without a baseline (after construction), then row 2 with one.
    for (const bool withBaseline : { false, true })
    {
        if (withBaseline)
            manager.loadFactoryPreset (2);
        // 0.5 in both rounds, as the default first and then as row 2 of 4, 2 / 4. That leaves room
        // for offsets on either side.
        const auto reference = tone.getValue();
        EXPECT_EQ (manager.currentPreset().baseline.empty(), ! withBaseline);

        // The limit lies between 5.0e-5 and 2.0e-4 in the 0..1 range and applies in both
        // directions. The closing zero shows that the flag clears once the value is back.
        const std::pair<float, bool> offsets[] = { { 5.0e-5f, false }, { -5.0e-5f, false }, { 2.0e-4f, true }, { -2.0e-4f, true }, { 0.0f, false } };
        for (auto [offset, modified] : offsets)
        {
            // Measured from the fixed reference, so the offsets do not add up from step to step.
            tone.setValueNotifyingHost (reference + offset);
            EXPECT_EQ (manager.isModified(), modified) << offset << (withBaseline ? " baseline" : " table");
        }
    }

    // The setting rule: closer than 1e-6 is left alone, no gesture.
    ParameterRecorder recorder (processor);
    // The loop ended on offset 0, so tone is now 5.0e-7 away from the value in row 2, less than
    // the 1e-6 needed to move it.
    tone.setValueNotifyingHost (tone.getValue() + 5.0e-7f);
    // Drops the entry made by the line above. The gesture count needs no reset, as a plain set
    // opens no gesture.
    recorder.changed.clear();
    manager.loadFactoryPreset (2);
    EXPECT_TRUE (recorder.changed.empty());
    EXPECT_EQ (recorder.gestureBegins, 0);
}

TEST (PresetManager, stashAndRestoreUnsavedEdits)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();

    manager.loadFactoryPreset (2); // "Warm Air"
    // Kept for comparison: the restore must bring back this baseline and not make one from the
    // edited values.
    const auto baselineA = manager.currentPreset().baseline;
    setReal (processor, "mix", 80.0f);
    setReal (processor, "rate", 2.0f);
    const auto editedA = normalisedValues (processor);

    // The current preset is modified, so this load puts its values, key and baseline aside before
    // applying the new ones.
    manager.loadFactoryPreset (6); // "Amber Rain"
    EXPECT_TRUE (manager.hasUnsavedEdits());
    EXPECT_NEAR (realValue (processor, "mix"), 50.0f, 1e-4f);

    // A load from an unmodified preset leaves the stash alone.
    manager.loadFactoryPreset (7);
    EXPECT_TRUE (manager.hasUnsavedEdits());

    ParameterRecorder recorder (processor);
    manager.restoreUnsavedEdits();
    EXPECT_EQ (recorder.changesOutsideGestures, 0);
    EXPECT_EQ (normalisedValues (processor), editedA);
    const auto current = manager.currentPreset();
    EXPECT_EQ (current.key, "factory:Warm Air");
    // With the old baseline back in place, the restored edits still count as unsaved, which is why
    // isModified() is true.
    EXPECT_EQ (current.baseline, baselineA);
    EXPECT_TRUE (manager.isModified());
    EXPECT_FALSE (manager.hasUnsavedEdits());
    EXPECT_EQ (manager.lastMessage(), "Unsaved edits restored.");
    // The program number and the current preset may differ: the key now names preset 2, while the
    // host still sees program 7.
    EXPECT_EQ (manager.currentProgram.load(), 7) << "restoring is no program change";
    EXPECT_EQ (processor.apvts.state.getProperty ("presetKey").toString(), "factory:Warm Air");

    // Nothing held: nothing happens.
    setReal (processor, "depth", 1.0f);
    const auto values = normalisedValues (processor);
    manager.restoreUnsavedEdits();
    EXPECT_EQ (normalisedValues (processor), values);
    EXPECT_EQ (manager.currentPreset().key, "factory:Warm Air");
}

TEST (PresetManager, userPresetLoads)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto folder = home.presetFolder ("Wendal");

    // Sets only "mix", so the other three parameters show what happens to values the file does not
    // mention.
    writePresetFile (folder.getChildFile ("Half.cvpreset"), "com.corvane.wendal", "Half", { { "mix", 25.0f } });
    folder.getChildFile ("Broken.cvpreset").replaceWithText ("<CorvanePreset format=\"1\"");
    // Gives the program a number other than 0, so that its staying at 10 below means something.
    manager.loadFactoryPreset (10);
    // An edit on top of the factory preset, which the user load has to stash.
    setReal (processor, "depth", 90.0f);
    manager.rescan();

    const auto loaded = manager.load ("user:Half.cvpreset");
    EXPECT_EQ (loaded.status, PresetStatus::ok);
    EXPECT_EQ (loaded.key, "user:Half.cvpreset");
    EXPECT_NEAR (realValue (processor, "mix"), 25.0f, 1e-4f);
    EXPECT_NEAR (realValue (processor, "rate"), 0.5f, 1e-6f) << "missing values go to their defaults";
    EXPECT_NEAR (realValue (processor, "depth"), 30.0f, 1e-4f);
    EXPECT_NEAR (realValue (processor, "output"), 0.0f, 1e-4f);
    EXPECT_TRUE (manager.hasUnsavedEdits());
    EXPECT_EQ (manager.currentProgram.load(), 10) << "a user load is no program change";

    const auto current = manager.currentPreset();
    EXPECT_EQ (current.kind, PresetKind::user);
    EXPECT_EQ (current.factoryIndex, -1);
    EXPECT_EQ (current.name, "Half");
    EXPECT_EQ (current.baseline.size(), 4u);
    EXPECT_FALSE (manager.isModified());
    EXPECT_TRUE (manager.isCurrentUserPreset());
    // The saved state holds -1 because a user preset has no place in the factory table, although
    // the program shown to the host stays at 10.
    EXPECT_EQ ((int) processor.apvts.state.getProperty ("program"), -1);

    // The broken file is not in the catalogue; one damaged after the scan reports the reader.
    EXPECT_EQ (manager.findEntry ("user:Broken.cvpreset"), nullptr);
    // Damaged without a rescan(), so the entry is still listed. The load reads the file itself and
    // answers invalid, not notFound, and the previous preset stays current.
    folder.getChildFile ("Half.cvpreset").replaceWithText ("<NotAPreset/>");
    const auto failed = manager.load ("user:Half.cvpreset");
    EXPECT_EQ (failed.status, PresetStatus::invalid);
    EXPECT_EQ (failed.message, "Not a Corvane preset.");
    EXPECT_EQ (manager.lastMessage(), "Not a Corvane preset.");
    EXPECT_EQ (manager.currentPreset().key, "user:Half.cvpreset");
}

TEST (PresetManager, hooksShapeLoadsAndTheModifiedTest)
{
    TempHome home;
    PresetProcessor processor;
    std::vector<juce::String> calls;
    // The hook below captures this by reference, so the test can change the extras after the
    // manager has started.
    juce::String fingerprint = "a";

    orl::presets::Hooks hooks;
    // Leaves "depth" out of factory presets but keeps it for user presets, so the two kinds of
    // load cover different parameters.
    hooks.isPresetParameter = [] (const juce::String& id, bool factory)
    { return id != "bypass" && (! factory || id != "depth"); };
    hooks.beforeApply = [&]
    { calls.push_back ("before"); };
    hooks.applyExtras = [&] (const juce::ValueTree& extras)
    { calls.push_back ("extras " + extras.getType().toString()); };
    hooks.loadNotes = []
    { return juce::StringArray { "Note one.", "Note two." }; };
    hooks.extrasFingerprint = [&]
    { return fingerprint; };
    processor.startPresets (PresetProcessor::table (3), hooks);
    auto& manager = processor.presets();

    setReal (processor, "depth", 90.0f);
    const auto factory = manager.loadFactoryPreset (1);
    // The notes are joined with a blank into one message, which is both returned and kept as the
    // last message.
    EXPECT_EQ (factory.message, "Note one. Note two.");
    EXPECT_EQ (manager.lastMessage(), "Note one. Note two.");
    // A factory load calls beforeApply but not applyExtras.
    EXPECT_EQ (calls, (std::vector<juce::String> { "before" }));
    EXPECT_NEAR (realValue (processor, "depth"), 90.0f, 1e-4f) << "the filter keeps depth out of factory loads";
    EXPECT_EQ (manager.currentPreset().baseline.count ("depth"), 0u);
    // "depth" is not in this baseline, so moving it does not make the factory preset modified.
    setReal (processor, "depth", 10.0f);
    EXPECT_FALSE (manager.isModified());
    fingerprint = "b";
    EXPECT_FALSE (manager.isModified()) << "factory presets carry no extras";

    writePresetFile (manager.getUserFolder().getChildFile ("Mine.cvpreset"), "com.corvane.tester", "Mine",
                     { { "depth", 40.0f } });
    calls.clear();
    EXPECT_EQ (manager.load ("user:Mine.cvpreset").status, PresetStatus::ok);
    // beforeApply comes ahead of the extras. The file was written without setting any extras, yet
    // the hook still receives a tree of type Extras.
    EXPECT_EQ (calls, (std::vector<juce::String> { "before", "extras Extras" }));
    EXPECT_NEAR (realValue (processor, "depth"), 40.0f, 1e-4f);
    EXPECT_EQ (manager.currentPreset().extrasFingerprint, "b");
    EXPECT_FALSE (manager.isModified());
    // No parameter has moved since the load. The fingerprint alone, "b" in the record against "c"
    // now, makes the user preset modified.
    fingerprint = "c";
    EXPECT_TRUE (manager.isModified());
}
