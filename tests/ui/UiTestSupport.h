#pragma once

#include "support/QuietProcessor.h"
#include "support/SnapshotFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace corvane::uitest
{
/** A processor with a small parameter state ("mix", "mode", "bypass") for editors and widgets under test. */
class UiTestProcessor : public corvane::test::QuietProcessor
{
public:
    UiTestProcessor();

private:
    juce::AudioProcessorValueTreeState state;
};

/** Paints `component` headless at `scale` (no window needed). */
juce::Image snapshot (juce::Component& component, float scale = 1.0f);

using corvane::test::writeSnapshot;

/** Bounds of the pixels of `image` inside `area` that differ from those of `reference` by more than
    `tolerance` in any channel; empty when none does. */
juce::Rectangle<int> differingArea (const juce::Image& image, const juce::Image& reference,
                                    juce::Rectangle<int> area, int tolerance = 0);

/** Largest difference of any colour channel between the two colours. */
int channelDistance (juce::Colour a, juce::Colour b);
} // namespace corvane::uitest
