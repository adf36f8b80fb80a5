/*
 * Checks when a processor tells its listeners that the program changed. A selection made through
 * setCurrentProgram must take effect at once but be announced later from the message loop, while a
 * load through the preset manager is announced before it returns. The tests therefore run the
 * message loop by hand and count notices before and after it.
 */
#include "StateTestSupport.h"

#include "presets/PresetManager.h"

#include <gtest/gtest.h>

using namespace corvane::test;

namespace
{
/** Stands for the VST3 wrapper: counts the program-changed notices and notes any that
    arrive while the host is still inside its own setCurrentProgram call. */
struct HostListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Other kinds of change arrive through the same callback and must not be counted.
        if (! details.programChanged)
            return;
        ++notices;
        if (insideHostCall)
            ++noticesInsideHostCall;
    }

    int notices = 0, noticesInsideHostCall = 0;
    bool insideHostCall = false;
};

// Waits at most about a second, 200 rounds of 5 ms, and stops as soon as the condition holds. The
// condition is checked before the first round, so one already met dispatches nothing.
bool dispatchUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return done();
}
} // namespace

TEST (ProgramNotice, AProgramTheHostSelectsIsReportedAfterItsCallReturns)
{
    for (const auto& maker : allProcessors())
    {
        auto processor = maker.make();
        auto& manager = *processor->getPresetManager();
        HostListener host;
        processor->addListener (&host);

        const auto target = processor->getNumPrograms() - 1;
        const auto& preset = manager.getFactoryPresets()[(size_t) target];
        host.insideHostCall = true;
        processor->setCurrentProgram (target);
        host.insideHostCall = false;

        EXPECT_EQ (host.noticesInsideHostCall, 0) << maker.name;
        // These checks run before any message is dispatched, so they see only what the call itself
        // did.
        EXPECT_EQ (processor->getCurrentProgram(), target) << maker.name;
        EXPECT_EQ (manager.currentPreset().key, "factory:" + preset.name) << maker.name;
        EXPECT_FALSE (manager.isModified()) << maker.name << ": the preset's values are in place";
        EXPECT_TRUE (dispatchUntil ([&]
                                    { return host.notices == 1; }))
            << maker.name << ": the notice follows";

        // The browser and the bar's arrows load on the message thread, outside any host
        // call: their notice comes at once.
        const auto before = host.notices;
        ASSERT_TRUE (manager.load ("factory:" + manager.getFactoryPresets()[1].name).status == orl::presets::PresetStatus::ok);
        EXPECT_EQ (host.notices, before + 1) << maker.name;
        ASSERT_TRUE (manager.loadFactoryPreset (2).status == orl::presets::PresetStatus::ok);
        EXPECT_EQ (host.notices, before + 2) << maker.name;

        // A short run of the loop gives a duplicate, queued notice the chance to appear.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (host.notices, before + 2) << maker.name << ": nothing more arrives later";
        // The listener is destroyed before the processor, so it must be detached first.
        processor->removeListener (&host);
    }
}

TEST (ProgramNotice, APendingNoticeDiesWithItsProcessor)
{
    HostListener host;
    for (const auto& maker : allProcessors())
    {
        auto processor = maker.make();
        processor->addListener (&host);
        processor->setCurrentProgram (1);
        processor->removeListener (&host);
        processor.reset();
    }
    // The processors are gone by now, so callbacks still queued would run here. The zero also
    // shows that no notice came during setCurrentProgram, when the listener was still attached.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (host.notices, 0);
}
