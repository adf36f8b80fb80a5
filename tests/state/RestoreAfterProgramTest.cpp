#include "StateTestSupport.h"

#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace corvane::test;

namespace
{
/** Stands for the host's side of the VST3 wrapper: the last value it was told of each
    parameter. Like the wrapper, it takes nothing from inside a state restore. */
struct HostValues : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        if (insideRestore)
            return;
        last[index] = value;
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++onTheMessageThread;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::map<int, float> snapshot() const
    {
        const juce::ScopedLock sl (lock);
        return last;
    }
    void clear()
    {
        const juce::ScopedLock sl (lock);
        last.clear();
        onTheMessageThread = 0;
    }

    void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
    {
        insideRestore = true;
        processor.setStateInformation (state.getData(), (int) state.getSize());
        insideRestore = false;
    }

    juce::CriticalSection lock;
    std::map<int, float> last;
    std::atomic<bool> insideRestore { false };
    int onTheMessageThread = 0;
};

void runBlocks (juce::AudioProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        buffer.clear();
        processor.processBlock (buffer, midi);
    }
}

void dispatchFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

// Ardour's reopen: it selects the program it remembers, then restores the project's state.
// The program's values travel to the host as the plug-in's own edits and may arrive after
// the restore; the host is told the restored values again, from a thread other than the
// message thread (so that the wrapper queues them behind the program's edits), and those are
// what the plug-in plays.
TEST (RestoreAfterProgram, TheHostIsToldTheRestoredValuesAfterTheProgramsEdits)
{
    for (const auto& maker : allProcessors())
    {
        auto original = maker.make();
        original->prepareToPlay (48000.0, 64);
        original->setCurrentProgram (3);
        auto* edited = original->getPresetManager()->presetParameters (true).front();
        edited->setValueNotifyingHost (edited->getValue() < 0.5f ? 0.9f : 0.1f);
        const auto editedValue = edited->getValue();
        juce::MemoryBlock saved;
        original->getStateInformation (saved);

        auto reopened = maker.make();
        reopened->prepareToPlay (48000.0, 64);
        HostValues host;
        reopened->addListener (&host);
        reopened->setCurrentProgram (3);
        host.clear();
        host.restore (*reopened, saved);

        // Nothing is told before the audio has moved on: the wrapper may still hold the
        // program's edits for its next block.
        dispatchFor (50);
        EXPECT_TRUE (host.snapshot().empty()) << maker.name;

        runBlocks (*reopened, 2);
        const auto expectedCount = reopened->getPresetManager()->presetParameters (true).size();
        for (int i = 0; i < 100 && host.snapshot().size() < expectedCount; ++i)
            dispatchFor (20);
        const auto told = host.snapshot();
        for (auto* parameter : reopened->getPresetManager()->presetParameters (true))
        {
            const auto index = parameter->getParameterIndex();
            ASSERT_EQ (told.count (index), 1u) << maker.name << " " << parameter->getParameterID();
            EXPECT_FLOAT_EQ (told.at (index), original->getParameters()[index]->getValue())
                << maker.name << " " << parameter->getParameterID();
            EXPECT_FLOAT_EQ (parameter->getValue(), original->getParameters()[index]->getValue()) << maker.name;
        }
        EXPECT_FLOAT_EQ (told.at (edited->getParameterIndex()), editedValue) << maker.name;
        EXPECT_EQ (host.onTheMessageThread, 0) << maker.name;
        reopened->removeListener (&host);
    }
}

// A restore with no program selected before it, and a program selected after a restore,
// go as they always did: nothing is told again.
TEST (RestoreAfterProgram, OtherOrdersAreLeftAlone)
{
    for (const auto& maker : allProcessors())
    {
        auto original = maker.make();
        original->setCurrentProgram (5);
        juce::MemoryBlock saved;
        original->getStateInformation (saved);

        auto reopened = maker.make();
        reopened->prepareToPlay (48000.0, 64);
        HostValues host;
        reopened->addListener (&host);
        host.restore (*reopened, saved);
        runBlocks (*reopened, 4);
        dispatchFor (60);
        EXPECT_TRUE (host.snapshot().empty()) << maker.name << ": restore alone";

        // Restore first, then the host's program: that program plays.
        reopened->setCurrentProgram (2);
        host.clear();
        runBlocks (*reopened, 4);
        dispatchFor (60);
        EXPECT_TRUE (host.snapshot().empty()) << maker.name << ": program after the restore";
        EXPECT_EQ (reopened->getCurrentProgram(), 2) << maker.name;
        reopened->removeListener (&host);
    }
}
