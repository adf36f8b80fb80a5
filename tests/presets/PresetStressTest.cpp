#include "PresetTestSupport.h"
#include "support/TempHome.h"

#include "WendalProcessor.h"

#include <atomic>
#include <thread>

using namespace corvane::test;

// A host thread saving and restoring state while this (the message) thread loads presets,
// reads the preset record and restores unsaved edits, and an audio thread processes. Run
// under ThreadSanitizer this shows the locks keep the three apart.
TEST (PresetStress, stateCallsPresetLoadsAndAudioTogether)
{
    TempHome home;
    wendal::WendalProcessor processor;
    auto& manager = *processor.getPresetManager();
    processor.prepareToPlay (48000.0, 256);

    writePresetFile (manager.getUserFolder().getChildFile ("Mine.cvpreset"), "com.corvane.wendal", "Mine",
                     { { "mix", 20.0f }, { "rate", 3.0f } });
    manager.rescan();

    std::atomic<bool> running { true };
    std::atomic<int> hostRounds { 0 }, audioBlocks { 0 };

    std::thread audio ([&]
                       {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            buffer.clear();
            buffer.setSample (0, 0, 1.0f);
            processor.processBlock (buffer, midi);
            ++audioBlocks;
        } });

    std::thread host ([&]
                      {
        juce::Random random (3);
        while (running.load())
        {
            const auto state = saveState (processor);
            if (random.nextInt (4) == 0)
                processor.setCurrentProgram (random.nextInt (32));
            restoreState (processor, state);
            ++hostRounds;
        } });

    const auto end = juce::Time::getMillisecondCounter() + 1500;
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        manager.loadFactoryPreset (i % 32);
        setReal (processor, "depth", (float) (i % 100));
        manager.load ("user:Mine.cvpreset");
        manager.isModified();
        manager.currentPreset();
        manager.lastMessage();
        manager.hasUnsavedEdits();
        manager.restoreUnsavedEdits();
        manager.setFavourite ("factory:Default", i % 2 == 0);
    }

    running = false;
    audio.join();
    host.join();

    EXPECT_GT (hostRounds.load(), 0);
    EXPECT_GT (audioBlocks.load(), 0);

    // Whatever the interleaving, the tree and the record agree at the end.
    const auto current = manager.currentPreset();
    EXPECT_EQ (processor.apvts.state.getProperty ("presetKey").toString(), current.key);
    for (auto* p : processor.getParameters())
        EXPECT_TRUE (std::isfinite (p->getValue()));
}
