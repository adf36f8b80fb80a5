// Every module's editor in a real X window, as a DAW opens it: at the host's scale, opened and
// closed again and again (idle, while audio runs, while the host restores a state from another
// thread), following host automation, and reporting a knob drag to the host as one gesture.
#include "HostSupport.h"
#include "PluginTable.h"
#include "X11Desktop.h"
#include "support/SnapshotFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

using namespace corvane::host;

namespace
{
void pump (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

/** Pumps the message loop until the condition holds or the time is up. */
bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;
        pump (10);
    }
    return condition();
}

/** Resident memory of this process in bytes. */
std::int64_t residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (std::int64_t) sysconf (_SC_PAGESIZE);
}

/** Number of distinct colours in an image, up to a limit: a painted editor has many. */
int distinctColours (const juce::Image& image, int limit = 64)
{
    std::set<juce::uint32> seen;
    for (int y = 0; y < image.getHeight() && (int) seen.size() < limit; y += 3)
        for (int x = 0; x < image.getWidth() && (int) seen.size() < limit; x += 3)
            seen.insert (image.getPixelAt (x, y).getARGB());
    return (int) seen.size();
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight();
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

/** Counts what the host hears from one parameter: gesture starts and ends and value changes. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override
    {
        ++changes;
        if (begins.load() > ends.load())
            ++changesInsideGesture;
    }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    std::atomic<int> begins { 0 }, ends { 0 }, changes { 0 }, changesInsideGesture { 0 };
};

constexpr juce::Point<int> windowPosition { 60, 40 };

class EditorWindow : public ::testing::TestWithParam<PluginRow>
{
protected:
    void SetUp() override
    {
        if (! x11::hasDisplay())
            GTEST_SKIP() << "no X display";
        instance = loadPlugin (GetParam().target);
        ASSERT_NE (instance, nullptr) << "no built bundle for " << GetParam().target;
        playHead.playing = true;
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (48000.0, 256);
    }

    void TearDown() override
    {
        editor.reset();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    /** Opens the editor as its own top-level window and waits until the plug-in has attached
        its view and given its size. */
    void open()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (windowPosition);
        editor->addToDesktop (0);
        editor->setVisible (true);
        const auto& row = GetParam().editor;
        ASSERT_TRUE (pumpUntil ([&]
                                { return editor->getPeer() != nullptr
                                      && (row.width > 0 ? editor->getWidth() == row.width && editor->getHeight() == row.height
                                                        : editor->getWidth() > 10); }))
            << "editor size " << editor->getWidth() << " x " << editor->getHeight();
    }

    void close() { editor.reset(); }

    juce::Image capture (juce::Rectangle<int> area) { return x11::captureWindow (*editor->getPeer(), area); }

    /** How often the reopening checks open the editor: a hundred, unless CORVANE_EDITOR_REOPENS
        asks for fewer (the ThreadSanitizer run, where each opening costs seconds). */
    static int reopenCount()
    {
        const auto asked = juce::SystemStats::getEnvironmentVariable ("CORVANE_EDITOR_REOPENS", {}).getIntValue();
        return asked > 0 ? juce::jmin (asked, 100) : 100;
    }

    /** Opens and closes the editor again and again; the memory it holds must not grow. */
    void reopenHundredTimes()
    {
        const int reopens = reopenCount();
        const int settled = reopens / 5;
        std::int64_t baseline = 0;
        for (int i = 0; i < reopens; ++i)
        {
            open();
            if (HasFatalFailure())
                return;
            pump (i % 10 == 0 ? 60 : 15); // now and then long enough for the visualiser's timer
            close();
            pump (5);
            if (i == settled - 1)
                baseline = residentBytes();
        }
        // An editor is several megabytes (its cached pictures alone); 80 leaked ones show. Too few
        // openings to tell a leak from the allocator's own growth are not judged.
        if (reopens < 100)
            return;
        const auto growth = residentBytes() - baseline;
        EXPECT_LT (growth, 12 * 1024 * 1024) << "resident memory grew by " << growth << " bytes";
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    TestPlayHead playHead;
};

std::string rowName (const ::testing::TestParamInfo<PluginRow>& info) { return info.param.target; }
} // namespace

TEST_P (EditorWindow, opensPaintedAtTheHostScale)
{
    open();
    ASSERT_FALSE (HasFatalFailure());
    pump (300);
    const auto width = editor->getWidth(), height = editor->getHeight();
    const auto name = juce::String (GetParam().target).toLowerCase();
    const auto unscaled = capture ({ 0, 0, width, height });
    corvane::test::writeSnapshot (unscaled, "host-" + name + "-1x.png");
    EXPECT_GT (distinctColours (unscaled), 20) << "the window shows no editor";

    editor->setScaleFactor (1.5f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return editor->getWidth() == juce::roundToInt (width * 1.5f)
                                  && editor->getHeight() == juce::roundToInt (height * 1.5f); }))
        << "at 1.5x the window is " << editor->getWidth() << " x " << editor->getHeight();
    pump (300);
    corvane::test::writeSnapshot (capture ({ 0, 0, editor->getWidth(), editor->getHeight() }), "host-" + name + "-1.5x.png");
    // The scaled editor fills its larger window: its lower right part is painted too.
    if (GetParam().editor.width > 0)
    {
        const auto corner = capture ({ width, height, editor->getWidth() - width, editor->getHeight() - height });
        EXPECT_GT (distinctColours (corner), 4);
    }

    editor->setScaleFactor (1.0f);
    EXPECT_TRUE (pumpUntil ([&]
                            { return editor->getWidth() == width && editor->getHeight() == height; }));
}

TEST_P (EditorWindow, reopensAHundredTimes) { reopenHundredTimes(); }

TEST_P (EditorWindow, reopensAHundredTimesWhileAudioRuns)
{
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
                       {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, 256);
        for (int i = 0; running.load(); ++i)
        {
            fillNoise (buffer, i);
            instance->processBlock (buffer, midi);
            playHead.advance (256);
            finite = finite.load() && allFinite (buffer);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        } });
    reopenHundredTimes();
    running = false;
    audio.join();
    EXPECT_TRUE (finite.load());
}

TEST_P (EditorWindow, reopensAHundredTimesWhileTheHostRestoresState)
{
    // Two states far apart, so every restore moves the editor's widgets.
    for (const auto& p : GetParam().parameters)
        if (juce::String (p.id) != "bypass")
            setParameter (*instance, p.id, 0.1f);
    const auto low = saveState (*instance);
    for (const auto& p : GetParam().parameters)
        if (juce::String (p.id) != "bypass")
            setParameter (*instance, p.id, 0.9f);
    const auto high = saveState (*instance);

    std::atomic<bool> running { true }, finished { false };
    std::atomic<int> restores { 0 };
    std::thread host ([&]
                      {
        for (int i = 0; running.load(); ++i)
        {
            restoreState (*instance, i % 2 == 0 ? low : high);
            ++restores;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        finished = true; });
    reopenHundredTimes();
    running = false;
    // JUCE's host hands the state over under the message manager's lock, so the loop keeps
    // running until the restoring thread has let go.
    pumpUntil ([&]
               { return finished.load(); }, 10000);
    host.join();
    EXPECT_GT (restores.load(), reopenCount()); // at least one restore for every opening
}

TEST_P (EditorWindow, hostAutomationMovesTheKnob)
{
    const auto& row = GetParam().editor;
    if (row.knobId == nullptr)
        GTEST_SKIP() << "generic editor";
    auto* parameter = findParameter (*instance, row.knobId);
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.1f);
    open();
    ASSERT_FALSE (HasFatalFailure());
    pump (400);

    // The knob cell around the face centre: the face, its arc and its value box.
    const juce::Rectangle<int> cell (row.knobX - 70, row.knobY - 45, 140, 106);
    const auto before = capture (cell);
    pump (200);
    EXPECT_EQ (differingPixels (before, capture (cell)), 0) << "the knob moves by itself";

    parameter->setValueNotifyingHost (0.85f);
    pump (400);
    const auto after = capture (cell);
    EXPECT_GT (differingPixels (before, after), 200) << "the knob did not follow the automation";
}

TEST_P (EditorWindow, knobDragReachesTheHostAsOneGesture)
{
    const auto& row = GetParam().editor;
    if (row.knobId == nullptr)
        GTEST_SKIP() << "generic editor";
    auto* parameter = findParameter (*instance, row.knobId);
    ASSERT_NE (parameter, nullptr);
    parameter->setValueNotifyingHost (0.3f);
    open();
    ASSERT_FALSE (HasFatalFailure());
    pump (400);

    GestureCounter counter;
    parameter->addListener (&counter);
    const auto before = parameter->getValue();
    // Upwards raises a rotary knob; the pointer moves as a real mouse does, through the server.
    x11::dragOnScreen (windowPosition + juce::Point<int> (row.knobX, row.knobY), { 0, -60 }, 12,
                       []
                       { pump (20); });
    pump (300);
    parameter->removeListener (&counter);

    EXPECT_EQ (counter.begins.load(), 1);
    EXPECT_EQ (counter.ends.load(), 1);
    EXPECT_GT (counter.changesInsideGesture.load(), 0);
    EXPECT_GT (parameter->getValue(), before + 0.05f) << "the drag did not raise " << row.knobId;
}

// With its editor open the module runs on the host's message thread, as in a DAW's GUI, so the
// host's own program change reaches it there, inside the host's call. The module must not answer
// with a restart of its component (Ardour waits inside its call for that and freezes); the new
// program still plays.
TEST_P (EditorWindow, aProgramTheHostSelectsIsNotAnsweredWithARestart)
{
    struct Restarts : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            restarts += details.programChanged ? 1 : 0;
        }
        int restarts = 0;
    } host;

    open();
    ASSERT_FALSE (HasFatalFailure());
    pump (200);
    instance->addListener (&host);
    const auto programs = instance->getNumPrograms();
    ASSERT_GT (programs, 2);

    for (const auto program : { programs - 1, 1 })
    {
        instance->setCurrentProgram (program);
        EXPECT_TRUE (pumpUntil ([&]
                                {
            const auto state = orlStateOf (saveState (*instance));
            return state != nullptr && state->getIntAttribute ("program", -1) == program; }))
            << "program " << program << " does not play";
        pump (200);
    }
    EXPECT_EQ (host.restarts, 0);
    instance->removeListener (&host);
}

INSTANTIATE_TEST_SUITE_P (Modules, EditorWindow, ::testing::ValuesIn (pluginTable()), rowName);
