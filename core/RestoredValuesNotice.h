#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <utility>
#include <vector>

namespace orl
{
/** Tells the host the values of a restored state once more, after the audio blocks that
    could still carry an earlier program's values out to it.

    A host may select a program and then restore a project's state (Ardour does on every
    reopen, from a thread that is not the message thread). The program's values reach the
    host as the plug-in's own edits: queued by the wrapper for its next audio block, or sent
    at once inside the host's call. Those arrive after the restore and the host plays them
    back, so the project would reopen with the program's values. Once two blocks have
    started since the restore, whatever was queued before it has reached the host, and the
    restored values sent then, from the message thread, are the last word. */
class RestoredValuesNotice : private juce::AsyncUpdater,
                             private juce::Timer
{
public:
    /** `blocksStarted` counts the audio blocks the processor has begun. */
    explicit RestoredValuesNotice (const std::atomic<juce::uint32>& blocksStarted);
    ~RestoredValuesNotice() override;

    /** Any thread: the restored values of the parameters a program sets (normalised). */
    void schedule (std::vector<std::pair<juce::RangedAudioParameter*, float>> restored);

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;

    const std::atomic<juce::uint32>& blocks;
    juce::CriticalSection lock; // guards what follows; never held while the host is told
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;
    juce::uint32 blocksAtRestore = 0;

    JUCE_DECLARE_NON_COPYABLE (RestoredValuesNotice)
};
} // namespace orl
