#include "core/RestoredValuesNotice.h"

namespace orl
{
namespace
{
// The block that starts first may have begun while the restore call was still returning.
constexpr juce::uint32 blocksToWait = 2;
constexpr int pollMilliseconds = 10;
constexpr int stopMilliseconds = 2000;
} // namespace

RestoredValuesNotice::RestoredValuesNotice (const std::atomic<juce::uint32>& blocksStarted)
    : juce::Thread ("Corvane restored values"),
      blocks (blocksStarted)
{
}

RestoredValuesNotice::~RestoredValuesNotice()
{
    cancelPendingUpdate();
    stopTimer();
    stopThread (stopMilliseconds);
}

void RestoredValuesNotice::schedule (std::vector<std::pair<juce::RangedAudioParameter*, float>> restored)
{
    {
        const juce::ScopedLock sl (lock);
        values = std::move (restored);
        blocksAtRestore = blocks.load();
    }
    triggerAsyncUpdate();
}

void RestoredValuesNotice::handleAsyncUpdate()
{
    startTimer (pollMilliseconds);
}

void RestoredValuesNotice::timerCallback()
{
    {
        const juce::ScopedLock sl (lock);
        // Unsigned difference: the count may wrap.
        if (blocks.load() - blocksAtRestore < blocksToWait)
            return;
    }
    // Waits for a thread still setting an earlier restore's values.
    if (isThreadRunning())
        return;
    stopTimer();
    startThread();
}

void RestoredValuesNotice::run()
{
    std::vector<std::pair<juce::RangedAudioParameter*, float>> restored;
    {
        const juce::ScopedLock sl (lock);
        std::swap (restored, values);
    }
    for (auto& [parameter, value] : restored)
    {
        if (threadShouldExit())
            return;
        parameter->setValueNotifyingHost (value);
    }
}
} // namespace orl
