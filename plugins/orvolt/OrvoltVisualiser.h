#pragma once

#include "ParameterSnapshot.h"
#include "ui/CorvaneVisualiser.h"

#include <cstdint>
#include <functional>
#include <random>

namespace orvolt
{
/** The decay plot: a glowing envelope falling 60 dB over the decay time on a logarithmic axis
    that starts at the pre-delay, a particle cloud inside it, an onset glow, the early
    reflections as bright spikes and a thinning train of later ones. Never animated; every
    random element comes from one generator with a fixed seed, so equal settings draw equal
    pictures. */
class OrvoltVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    /** snapshotProvider returns the processor's parameters in engine units; never empty. */
    explicit OrvoltVisualiser (std::function<ParameterSnapshot()> snapshotProvider);

    std::uint64_t cacheKey() const override;
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double seconds) override;

private:
    struct Picture;

    std::function<ParameterSnapshot()> snapshotProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvoltVisualiser)
};
} // namespace orvolt
