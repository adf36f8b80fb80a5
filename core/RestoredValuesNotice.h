#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <utility>
#include <vector>

namespace orl
{
/** Tells the host the values of a restored state once more, after a program it selected
    just before the restore.

    A host may select a program and then restore a project's state (Ardour does on every
    reopen, from a thread that is not the message thread). The program's values reach the
    host as the plug-in's own edits, queued by the wrapper for its next audio block, so they
    arrive after the restore and the host plays them back: the project would reopen with the
    program's values. The restored values are therefore set again from a thread of this
    class's own. The wrapper queues them in the same slots as the program's edits, to go out
    with the next block: they replace edits still waiting and follow those already sent, so
    the restored values are always the last the host hears. (A change made on the message
    thread would go to the host at once instead, from a thread that may not be the host's.)

    The thread starts once two audio blocks have begun after the restore, so that the host's
    restore call, inside which the wrapper passes no change on, has long returned. */
class RestoredValuesNotice : private juce::AsyncUpdater,
                             private juce::Timer,
                             private juce::Thread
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
    void run() override;

    const std::atomic<juce::uint32>& blocks;
    juce::CriticalSection lock; // guards what follows; never held while parameters are set
    std::vector<std::pair<juce::RangedAudioParameter*, float>> values;
    juce::uint32 blocksAtRestore = 0;

    JUCE_DECLARE_NON_COPYABLE (RestoredValuesNotice)
};
} // namespace orl
