// Lumarch through the VST3 wrapper: echo timing from the free time and from the host's tempo,
// the feedback per repeat, ping-pong, the dry path and the tail a host asks for on activation.
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvane::host;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** 1 - exp (-2 pi f / fs): the one-pole coefficient of a fixed cut-off. */
double pole (double hz) { return 1.0 - std::exp (-2.0 * 3.14159265358979323846 * hz / rate); }

class LumarchHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = loadPlugin ("Lumarch", rate, blockSize);
        ASSERT_NE (instance, nullptr) << "no built Lumarch bundle";
        instance->prepareToPlay (rate, blockSize);
        // Echoes that only the delay time shapes: no ageing or modulation, wet only, no widening.
        setParameter (*instance, "mode", 0.0f);
        setParameterText (*instance, "feedback", "50 %");
        setParameterText (*instance, "tone", "100 %");
        setParameterText (*instance, "width", "100 %");
        setParameterText (*instance, "mix", "100 %");
        setParameterText (*instance, "output", "0 dB");
        setParameter (*instance, "pingpong", 0.0f);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    /** Hands the parameters to the plug-in (they travel with the next block), then reactivates
        it so every ramp starts at its value and the lines are silent. */
    void settle (TestPlayHead* head)
    {
        instance->setPlayHead (head);
        juce::AudioBuffer<float> silence (2, blockSize);
        silence.clear();
        processInBlocks (*instance, silence, blockSize, head);
        instance->releaseResources();
        instance->prepareToPlay (rate, blockSize);
    }

    juce::AudioBuffer<float> impulseResponse (int numSamples, TestPlayHead* head, bool leftOnly = false)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        buffer.setSample (0, 0, 0.5f); // below the feedback path's soft-clip knee
        if (! leftOnly)
            buffer.setSample (1, 0, 0.5f);
        processInBlocks (*instance, buffer, blockSize, head);
        return buffer;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** The sample with the largest magnitude within 200 samples of `around`. */
int peakNear (const juce::AudioBuffer<float>& b, int channel, int around)
{
    const auto* data = b.getReadPointer (channel);
    const auto* begin = data + std::max (0, around - 200);
    const auto* end = data + std::min (b.getNumSamples(), around + 200);
    return (int) (std::max_element (begin, end, [] (float x, float y)
                                    { return std::abs (x) < std::abs (y); })
                  - data);
}

void expectEchoesEvery (const juce::AudioBuffer<float>& b, int delay, int count)
{
    for (int c = 0; c < 2; ++c)
    {
        for (int n = 0; n < delay; ++n)
            ASSERT_LT (std::abs (b.getSample (c, n)), 1.0e-7f) << "before the first echo, at " << n;
        for (int k = 1; k <= count; ++k)
        {
            EXPECT_EQ (peakNear (b, c, k * delay), k * delay) << "echo " << k;
            EXPECT_GT (std::abs (b.getSample (c, k * delay)), 100.0f * std::abs (b.getSample (c, k * delay - 1)))
                << "echo " << k << " starts early";
        }
    }
}
} // namespace

TEST_F (LumarchHost, freeTimeEchoesAtExactSpacing)
{
    const std::pair<const char*, int> cases[] = { { "250 ms", 12000 }, { "1.50 s", 72000 }, { "37.5", 1800 }, { "5.0 ms", 240 } };
    TestPlayHead head; // a tempo that the free time must ignore
    head.bpm = 97.0;
    for (auto [text, delay] : cases)
    {
        SCOPED_TRACE (text);
        setParameter (*instance, "sync", 0.0f);
        setParameterText (*instance, "time", text);
        settle (&head);
        expectEchoesEvery (impulseResponse (3 * delay + 400, &head), delay, 3);
    }
}

TEST_F (LumarchHost, synchronisedEchoesFollowTheHostTempo)
{
    struct Case
    {
        const char* division;
        double bpm;
        bool hasTempo;
        int delay; // 60000 / tempo x beats ms at 48 kHz
    };
    const Case cases[] = {
        { "1/4", 120.0, true, 24000 },
        { "1/8", 120.0, true, 12000 },
        { "1/8 D", 120.0, true, 18000 },
        { "1/4 T", 120.0, true, 16000 },
        { "1/16 T", 120.0, true, 4000 },
        { "1/16", 120.0, true, 6000 },
        { "1/4", 90.0, true, 32000 },
        { "1/8 T", 90.0, true, 10667 },   // 10666.67 rounds up
        // The fallback tempo of 120 BPM: no tempo, or one outside 20..999.
        { "1/4", 0.0, false, 24000 },
        { "1/8 D", 0.0, false, 18000 },
        { "1/4", 10.0, true, 24000 },
        { "1/8", 1000.0, true, 12000 },
        { "1/16 T", 0.0, true, 4000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.division << " at " << c.bpm << (c.hasTempo ? "" : " (none)"));
        TestPlayHead head;
        head.bpm = c.bpm;
        head.hasTempo = c.hasTempo;
        setParameter (*instance, "sync", 1.0f);
        setParameterText (*instance, "division", c.division);
        settle (&head);
        expectEchoesEvery (impulseResponse (2 * c.delay + 400, &head), c.delay, 2);
    }

    // No play head at all: 120 BPM as well.
    setParameter (*instance, "sync", 1.0f);
    setParameterText (*instance, "division", "1/8");
    settle (nullptr);
    expectEchoesEvery (impulseResponse (2 * 12000 + 400, nullptr), 12000, 2);
}

TEST_F (LumarchHost, eachRepeatIsTheFeedbackTimesTheLastOne)
{
    // With no ageing the feedback path only removes what lies below its 8 Hz low cut.
    const int delay = 9600;
    const auto lowCut = pole (8.0);
    TestPlayHead head;
    for (float percent : { 20.0f, 50.0f, 85.0f, 95.0f })
    {
        SCOPED_TRACE (percent);
        setParameterText (*instance, "time", "200 ms");
        setParameterText (*instance, "feedback", juce::String (percent) + " %");
        settle (&head);
        const auto b = impulseResponse (5 * delay + 100, &head);
        const auto ratio = (double) (percent * 0.01f) * (1.0 - lowCut);
        for (int c = 0; c < 2; ++c)
            for (int k = 1; k < 5; ++k)
                EXPECT_NEAR (b.getSample (c, (k + 1) * delay) / b.getSample (c, k * delay), ratio, 1e-4 * ratio)
                    << "repeat " << k;
    }
}

TEST_F (LumarchHost, pingPongAlternatesSides)
{
    const int delay = 12000;
    TestPlayHead head;
    setParameterText (*instance, "time", "250 ms");
    setParameterText (*instance, "feedback", "80 %");
    setParameter (*instance, "pingpong", 1.0f);
    for (bool leftOnly : { true, false })
    {
        SCOPED_TRACE (leftOnly ? "left input" : "both inputs");
        settle (&head);
        const auto b = impulseResponse (6 * delay + 100, &head, leftOnly);
        for (int k = 1; k <= 6; ++k)
        {
            const auto left = std::abs (b.getSample (0, k * delay));
            const auto right = std::abs (b.getSample (1, k * delay));
            const auto onLeft = k % 2 == 1;
            EXPECT_GT (onLeft ? left : right, 1.0e-3f) << "echo " << k;
            EXPECT_LT (onLeft ? right : left, 1.0e-4f * (onLeft ? left : right)) << "echo " << k;
        }
    }
}

TEST_F (LumarchHost, mixZeroPassesTheInput)
{
    TestPlayHead head;
    setParameterText (*instance, "mix", "0 %");
    setParameterText (*instance, "time", "20 ms");
    setParameterText (*instance, "feedback", "90 %");
    setParameter (*instance, "mode", 1.0f); // ageing and wander running: still nothing of them is heard
    setParameterText (*instance, "wander", "100 %");
    settle (&head);

    juce::AudioBuffer<float> buffer (2, 48000);
    fillNoise (buffer, 42, 0.8f);
    const auto input = buffer;
    processInBlocks (*instance, buffer, blockSize, &head);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n)) << c << " " << n;
}

TEST_F (LumarchHost, tailOnActivationFollowsTheRestoredDelay)
{
    // A project saved with a 2 s delay: the host restores it, activates the plug-in and asks for
    // the tail before any audio has run.
    setParameterText (*instance, "time", "2.00 s");
    setParameterText (*instance, "feedback", "40 %");
    settle (nullptr);
    const auto state = saveState (*instance);
    instance->releaseResources();

    auto reopened = loadPlugin ("Lumarch", rate, blockSize);
    ASSERT_NE (reopened, nullptr);
    restoreState (*reopened, state);
    reopened->prepareToPlay (rate, blockSize);
    const auto repeats = -3.0 / std::log10 ((double) (40.0f * 0.01f));
    EXPECT_NEAR (reopened->getTailLengthSeconds(), 2.0 * (repeats + 1.0), 1e-3);
    reopened->releaseResources();

    // Feedback at its maximum: capped at a minute.
    setParameterText (*instance, "feedback", "95 %");
    settle (nullptr);
    EXPECT_NEAR (instance->getTailLengthSeconds(), 60.0, 1e-3);
}
