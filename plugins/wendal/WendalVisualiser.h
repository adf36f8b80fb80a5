#pragma once

#include "ParameterSnapshot.h"
#include "ui/CorvaneVisualiser.h"

#include <cstdint>
#include <functional>

namespace wendal
{
/** Three glowing waves whose speed follows the rate, whose phase spread follows the depth and
    whose outer brightness follows the mix. Always moving, so it never uses the picture cache. */
class WendalVisualiser : public orl::corv::CorvaneVisualiser
{
public:
    /** snapshotProvider: the processor's parameters in engine units; never empty. */
    explicit WendalVisualiser (std::function<ParameterSnapshot()> snapshotProvider);
    ~WendalVisualiser() override;

    std::uint64_t cacheKey() const override;
    bool isAnimated() const override { return true; }
    void drawVisualisation (juce::Graphics& g, juce::Rectangle<float> bounds, double seconds) override;

private:
    std::function<ParameterSnapshot()> snapshotProvider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WendalVisualiser)
};
} // namespace wendal
