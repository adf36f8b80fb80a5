// What hosts and plug-in validators check of every module, run against each row of the table.
#include "HostSupport.h"
#include "PluginTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace corvane::host;

namespace
{
// Each test loads its own plug-in through the fixture, named by the table row it was given.
// Instances are locals of the test bodies, so they are destroyed before the fixture and its play
// head.
class Conformance : public ::testing::TestWithParam<PluginRow>
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so a missing bundle is reported
    // once instead of as a string of load errors.
    void SetUp() override
    {
        if (! bundleFor (GetParam().target).exists())
            GTEST_FAIL() << "no built bundle for " << GetParam().target;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        auto instance = loadPlugin (GetParam().target, sampleRate, blockSize);
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // recorded and null is returned. Callers have to check the pointer before using it.
        EXPECT_NE (instance, nullptr);
        // Every module gets a playing transport at 120 BPM, as in a DAW; the tempo-synchronised
        // ones read it.
        if (instance != nullptr)
        {
            // The play head is shared by the instances of a test, so its rate is the one from the
            // latest load.
            playHead.sampleRate = sampleRate;
            instance->setPlayHead (&playHead);
        }
        return instance;
    }

    // Instances keep a plain pointer to this, so it must outlive them.
    TestPlayHead playHead;

    int expectedParameterCount() const
    {
        // With more than one program the wrapper adds its program-change parameter.
        const auto& row = GetParam();
        return (int) row.parameters.size() + (row.numPrograms > 1 ? 1 : 0);
    }
};

// Random normalised values; switches get a clean 0 or 1 as a host's toggle sends.
void randomise (juce::AudioPluginInstance& instance, const PluginRow& row, juce::Random& random)
{
    // Ids that the instance lacks are skipped here; parameterTable is the test that reports them.
    // Values are drawn in table order, so a fixed seed gives repeatable settings.
    for (const auto& p : row.parameters)
        if (auto* param = findParameter (instance, p.id))
            param->setValueNotifyingHost (param->getNumSteps() == 2 ? (random.nextBool() ? 1.0f : 0.0f)
                                                                    : random.nextFloat());
}

// GoogleTest needs unique names made of letters, digits and underscores, so the table's targets
// have to keep to that.
std::string rowName (const ::testing::TestParamInfo<PluginRow>& info) { return info.param.target; }
} // namespace

TEST_P (Conformance, identityLatencyAndTail)
{
    const auto& row = GetParam();
    const auto description = describe (row.target);
    EXPECT_EQ (description.name, row.name);
    EXPECT_EQ (description.manufacturerName, "Corvane");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.pluginFormatName, "VST3");

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    instance->prepareToPlay (48000.0, 512);
    // JUCE's hosting asks for the latency before it activates the plug-in; one that reports its
    // latency from prepareToPlay tells the host through restartComponent, which arrives on the
    // message thread.
    for (int i = 0; i < 40 && instance->getLatencySamples() != row.latencySamples; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The loop above gives up after 40 turns of 50 ms, about two seconds. A latency that never
    // arrives therefore fails here instead of hanging the run.
    EXPECT_EQ (instance->getLatencySamples(), row.latencySamples);
    EXPECT_NEAR (instance->getTailLengthSeconds(), row.tailSeconds, 1e-6);
    instance->releaseResources();
}

TEST_P (Conformance, busLayouts)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (instance->getMainBusNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    // Builds a layout with one input and one output bus, the shape in which the table below is
    // written.
    auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    // Stereo output is required, and the input may be mono or stereo. The surround rows check that
    // a wider set is refused on either side.
    const struct
    {
        Set in, out;
        bool supported;
    } cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::mono(), Set::mono(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::stereo(), false },
        { Set::stereo(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout (c.in, c.out)), c.supported)
            << c.in.getDescription() << " -> " << c.out.getDescription();

    // A mono input really works and gives a stereo output.
    ASSERT_TRUE (instance->setBusesLayout (layout (Set::mono(), Set::stereo())));
    instance->prepareToPlay (48000.0, 256);
    // The buffer has two channels although the input is mono, because JUCE processes in place and
    // needs room for the wider side.
    juce::AudioBuffer<float> buffer (2, 4096);
    fillNoise (buffer, 7);
    // Channel 1 is output only in this layout. Clearing it first means that a signal found there
    // afterwards was written by the plug-in and is not left-over noise.
    buffer.clear (1, 0, buffer.getNumSamples());
    processInBlocks (*instance, buffer, 256);
    EXPECT_TRUE (allFinite (buffer));
    EXPECT_GT (buffer.getMagnitude (1, 0, buffer.getNumSamples()), 0.0f);
    instance->releaseResources();
}

TEST_P (Conformance, parameterTable)
{
    const auto& row = GetParam();
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto& params = instance->getParameters();
    // The loop below indexes the host's list by table position and stops at the row's own
    // parameters. An added program parameter therefore has to come after them.
    ASSERT_EQ (params.size(), expectedParameterCount());

    for (size_t i = 0; i < row.parameters.size(); ++i)
    {
        const auto& expected = row.parameters[i];
        SCOPED_TRACE (expected.id);
        auto* p = params[(int) i];
        // The same pointer by position and by id proves the order. Comparing names alone would not
        // show which parameter a host has at this index.
        EXPECT_EQ (p, findParameter (*instance, expected.id)) << "host order";
        EXPECT_EQ (p->getName (1024), expected.name);
        EXPECT_EQ (p->getLabel(), expected.label);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 1024), expected.defaultText);
        EXPECT_TRUE (p->isAutomatable());
        // These go from a normalised value to the shown text; the parses below go the other way,
        // from typed text to a normalised value.
        for (const auto& t : expected.texts)
            EXPECT_EQ (p->getText (t.normalised, 1024), t.text) << "at " << t.normalised;
        for (const auto& c : expected.parses)
            EXPECT_NEAR (p->getValueForText (c.text), c.normalised, 1e-4) << "typing " << c.text;
    }

    // The plug-in's own "bypass" is the host's bypass; the wrapper adds none of its own.
    auto* bypass = findParameter (*instance, "bypass");
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (instance->getBypassParameter(), bypass);
    // Counting by name also catches a second bypass that getBypassParameter would not reveal. Case
    // is ignored, so a wrapper's own spelling is found too.
    int bypassCount = 0;
    for (auto* p : params)
        bypassCount += p->getName (1024).containsIgnoreCase ("bypass") ? 1 : 0;
    EXPECT_EQ (bypassCount, 1);
}

TEST_P (Conformance, programs)
{
    const auto& row = GetParam();
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getNumPrograms(), row.numPrograms);
    EXPECT_EQ (instance->getCurrentProgram(), 0);
    // The row names the programs that must match exactly; the loop after it asks that each program
    // has some name.
    for (const auto& [index, name] : row.programNames)
        EXPECT_EQ (instance->getProgramName (index), name) << index;
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        EXPECT_TRUE (instance->getProgramName (i).isNotEmpty()) << i;
}

TEST_P (Conformance, processesAtEveryRateAndBlockSize)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int block : { 1, 32, 64, 512, 1024 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block));
            // A fresh instance for each of the 15 combinations, so no tail or state carries over
            // from the previous rate or block size.
            auto instance = load (rate, block);
            ASSERT_NE (instance, nullptr);
            instance->prepareToPlay (rate, block);

            // Silence goes first: after the noise, a tail could still be sounding and the check
            // would fail for a correct plug-in.
            juce::AudioBuffer<float> silence (2, juce::jmax (4096, block * 4));
            silence.clear();
            processInBlocks (*instance, silence, block);
            EXPECT_TRUE (isSilent (silence)) << "silence in must give silence out";

            // The cast applies before the division, so this is a quarter of a second: 11025
            // samples at 44100 Hz.
            juce::AudioBuffer<float> noise (2, (int) rate / 4);
            fillNoise (noise, block);
            processInBlocks (*instance, noise, block);
            EXPECT_TRUE (allFinite (noise));
            EXPECT_FALSE (hasDenormals (noise));
            instance->releaseResources();
        }
    }
}

// Blocks larger than the prepared size are checked on the processors themselves: JUCE 7's VST3
// wrapper copies each block into a scratch buffer of the prepared size before the plug-in sees it,
// so a host that breaks that contract overruns the wrapper, not the plug-in.
TEST_P (Conformance, variableBlocksAndRateChanges)
{
    auto instance = load (44100.0, 256);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 256);
    juce::MidiBuffer midi;
    juce::Random random (99);
    for (int i = 0; i < 200; ++i)
    {
        // Sizes run from 1 to 256 and never pass the prepared size. Block 50 is fixed at 256 so
        // that the largest size is covered whatever the random draws give.
        const auto n = i == 50 ? 256 : 1 + random.nextInt (256);
        juce::AudioBuffer<float> buffer (2, n);
        fillNoise (buffer, i);
        instance->processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "block " << i << " of " << n;
    }

    // A new sample rate without releaseResources in between.
    instance->prepareToPlay (96000.0, 128);
    // 9600 samples are 100 ms at the new rate, or 75 blocks of 128.
    juce::AudioBuffer<float> buffer (2, 9600);
    fillNoise (buffer, 3);
    processInBlocks (*instance, buffer, 128);
    EXPECT_TRUE (allFinite (buffer));
    instance->releaseResources();
}

// One parameter jumps before each block of 32 samples, about 0.67 ms. The 3000 blocks make two
// seconds of audio, and the output must stay finite throughout.
TEST_P (Conformance, automationEvery32Samples)
{
    auto instance = load (48000.0, 32);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 32);
    juce::Random random (5);
    juce::MidiBuffer midi;
    const auto& row = GetParam();
    for (int block = 0; block < 3000; ++block)
    {
        const auto& p = row.parameters[(size_t) random.nextInt ((int) row.parameters.size())];
        // Bypass can move just on blocks 0, 200, 400 and so on, at most 15 times. Otherwise the
        // run could spend much of its time fading in and out of bypass.
        if (juce::String (p.id) != "bypass" || block % 200 == 0)
            setParameter (*instance, p.id, random.nextFloat());
        juce::AudioBuffer<float> buffer (2, 32);
        fillNoise (buffer, block);
        instance->processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
    }
    instance->releaseResources();
}

TEST_P (Conformance, parametersChangeWhileAudioRuns)
{
    auto instance = load (48000.0, 64);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 64);
    // Both flags are shared by the two threads and so must be atomic.
    std::atomic<bool> running { true };
    // This flag goes from true to false and never back, so one bad block is remembered until the
    // audio thread has ended.
    std::atomic<bool> finite { true };

    // No ASSERT may stand between here and the join. It would return from the test with the thread
    // still joinable, and destroying such a thread ends the program.
    std::thread audio ([&]
                       {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 64);
        // The count is an upper limit in case the parameter loop is slow; normally the running
        // flag ends this loop.
        for (int i = 0; running.load() && i < 20000; ++i)
        {
            fillNoise (buffer, i);
            instance->processBlock (buffer, midi);
            if (! allFinite (buffer))
                finite = false;
        } });

    juce::Random random (11);
    const auto& row = GetParam();
    for (int i = 0; i < 2000; ++i)
        for (const auto& p : row.parameters)
            if (juce::String (p.id) != "bypass")
                setParameter (*instance, p.id, random.nextFloat());
    // The order matters: stop the loop, wait for the thread, then read the result and release.
    // Releasing earlier would free resources that a block may still be using.
    running = false;
    audio.join();
    EXPECT_TRUE (finite.load());
    instance->releaseResources();
}

TEST_P (Conformance, stateRoundTrip)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto& row = GetParam();
    juce::Random random (21);
    // This includes bypass, so the switch is part of the round trip as well.
    randomise (*instance, row, random);
    const auto saved = saveState (*instance);
    ASSERT_GT (saved.getSize(), 0u);
    // The plug-in snaps values to its parameters' steps; what it saved is what it reports back.
    restoreState (*instance, saved);
    // These values, read after one restore, are the reference, because the random ones may lie
    // between a parameter's steps.
    const auto values = parameterValues (*instance);

    // Moves the values away from the saved ones, so a restore that did nothing would be noticed.
    randomise (*instance, row, random);
    restoreState (*instance, saved);
    const auto restored = parameterValues (*instance);
    // Sizes are compared first because the loop indexes both lists by the row's parameters.
    ASSERT_EQ (restored.size(), values.size());
    for (size_t i = 0; i < row.parameters.size(); ++i)
        EXPECT_NEAR (restored[i], values[i], 1e-6) << row.parameters[i].id;
    // Equal bytes also cover saved content that is not a parameter, which the value comparison
    // cannot see.
    EXPECT_EQ (saveState (*instance), saved) << "saving again must give the same bytes";

    // A fresh instance restores the same blob to the same values.
    auto other = load();
    restoreState (*other, saved);
    EXPECT_EQ (saveState (*other), saved);
}

TEST_P (Conformance, garbageStateChangesNothing)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    // Taken before any junk is sent, and compared once at the end, so the effects of the inputs
    // add up on one instance.
    const auto before = parameterValues (*instance);
    const auto saved = saveState (*instance);

    juce::Random random (4);
    // Size 0 hands over an empty block. The fixed seed makes the other sizes the same bytes on
    // each run.
    for (int size : { 0, 1, 7, 8, 64, 4096 })
    {
        juce::MemoryBlock junk ((size_t) size);
        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) random.nextInt (256);
        instance->setStateInformation (junk.getData(), (int) junk.getSize());
    }
    // A truncated copy of a real blob.
    instance->setStateInformation (saved.getData(), (int) saved.getSize() / 2);
    // An exact comparison: a rejected state must not even rewrite a parameter with a rounded
    // value.
    EXPECT_EQ (parameterValues (*instance), before);
}

// Eight instances live side by side in one process, then go together, three times over. This
// exposes static data that instances share and anything that does not survive the module being
// loaded again.
TEST_P (Conformance, manyInstancesAndModuleReload)
{
    for (int round = 0; round < 3; ++round)
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
        for (int i = 0; i < 8; ++i)
        {
            instances.push_back (load());
            ASSERT_NE (instances.back(), nullptr);
            // Prepares again at 128 samples, below the 512 used for loading, to match the buffer
            // processed here.
            instances.back()->prepareToPlay (48000.0, 128);
        }
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        for (auto& instance : instances)
        {
            // The buffer is filled anew for each instance, since processing works in place and
            // would pass one instance's output to the next.
            fillNoise (buffer, round);
            instance->processBlock (buffer, midi);
            EXPECT_TRUE (allFinite (buffer));
        }
        instances.clear(); // the last instance going unloads the module
    }
}

// Runs each test above once per table row, so a module added to the table gets the whole set
// without further code here.
INSTANTIATE_TEST_SUITE_P (Modules, Conformance, ::testing::ValuesIn (pluginTable()), rowName);
