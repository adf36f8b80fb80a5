#include "core/RestoredValuesNotice.h"

namespace orl
{
namespace
{
// The block that starts first may already have sent its output before the restore took
// effect, so the second one is the first whose start proves the queue was emptied after it.
constexpr juce::uint32 blocksToWait = 2;
constexpr int pollMilliseconds = 10;
} // namespace

RestoredValuesNotice::RestoredValuesNotice (const std::atomic<juce::uint32>& blocksStarted)
    : blocks (blocksStarted)
{
}

RestoredValuesNotice::~RestoredValuesNotice()
{
    cancelPendingUpdate();
    stopTimer();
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
    std::vector<std::pair<juce::RangedAudioParameter*, float>> restored;
    {
        const juce::ScopedLock sl (lock);
        // Unsigned difference: the count may wrap.
        if (blocks.load() - blocksAtRestore < blocksToWait)
            return;
        std::swap (restored, values);
    }
    stopTimer();

    for (auto& [parameter, value] : restored)
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }
}
} // namespace orl
