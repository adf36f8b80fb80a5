#pragma once

#include "ParameterSnapshot.h"
#include "ui/CorvaneVisualiser.h"

#include <cstdint>
#include <functional>

namespace lumarch
{
/** The echo train of the present settings over 3.2 seconds: the dry hit, then one damped wave
    burst per repeat at the delay time the engine uses, each smaller by the feedback, wider and
    softer with ageing, darker with less tone, flipped below the baseline on alternate repeats
    with ping-pong, and wobbling in Drift. Live only in Drift with some wander; cached otherwise. */
class LumarchVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    /** settingsProvider returns the processor's parameter snapshot, delayTimeProvider the delay
        in ms that the engine used last; neither is empty. */
    LumarchVisualiser (std::function<ParameterSnapshot()> settingsProvider, std::function<float()> delayTimeProvider);
    ~LumarchVisualiser() override;

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override;
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

private:
    std::function<ParameterSnapshot()> settingsProvider;
    std::function<float()> delayTimeProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumarchVisualiser)
};
} // namespace lumarch
