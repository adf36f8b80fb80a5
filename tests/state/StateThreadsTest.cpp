#include "StateTestSupport.h"

#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace corvane::test;

// A host that selects programs and saves on its own thread while the message thread runs
// the parameter state's timer, which flushes parameter values into the live tree.
TEST (StateThreads, ProgramChangesOnTheHostsThreadReachTheSavedState)
{
    for (const auto& maker : allProcessors())
    {
        auto processor = maker.make();
        auto& manager = *processor->getPresetManager();
        const auto count = processor->getNumPrograms();
        ASSERT_GT (count, 1) << maker.name;

        constexpr int changes = 200;
        std::atomic<bool> done { false };
        std::thread host ([&]
                          {
            for (int i = 0; i < changes; ++i)
            {
                processor->setCurrentProgram (i % count);
                if (i % 8 == 0)
                    (void) saveState (*processor);
            }
            done = true; });

        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        host.join();

        const auto last = (changes - 1) % count;
        const auto key = "factory:" + manager.getFactoryPresets()[(size_t) last].name;
        const auto saved = xmlOf (saveState (*processor));
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getStringAttribute ("presetKey"), key) << maker.name;
        EXPECT_EQ (saved->getIntAttribute ("program"), last) << maker.name;
        ASSERT_NE (saved->getChildByName ("PresetBaseline"), nullptr) << maker.name;

        // The live tree follows on the message thread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (processor->apvts.state.getProperty ("presetKey").toString(), key) << maker.name;
    }
}
