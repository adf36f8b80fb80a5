#include <benchmark/benchmark.h>

#include "support/QuietProcessor.h"
#include "ui/CorvaneBackground.h"
#include "ui/CorvaneEditor.h"
#include "ui/Layout.h"

namespace
{
class IdleProcessor : public corvane::test::QuietProcessor
{
public:
    IdleProcessor() : QuietProcessor ("Idle") {}
};

class ShellOnly : public orl::corv::CorvaneEditor
{
public:
    explicit ShellOnly (juce::AudioProcessor& p)
        : CorvaneEditor (p, "Tessard", "Saturation & Distortion", "1.0.0")
    {
        setSize (orl::corv::layout::editorWidth, orl::corv::layout::editorHeight);
    }

private:
    void layoutBody() override {}
};

/** One repaint of the whole shell (backdrop, header, footer) with the backdrop already cached. */
void shellWarmRepaint (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    IdleProcessor processor;
    ShellOnly editor (processor);
    // An opaque target, as the window of an opaque editor is on Linux.
    juce::Image target (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    {
        juce::Graphics g (target);
        editor.paintEntireComponent (g, true);
    }
    for (auto _ : state)
    {
        juce::Graphics g (target);
        editor.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}

/** The first paint of a new 768 x 512 backdrop: the whole picture rendered into its cache. */
void backdropColdRender (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const float scale = (float) state.range (0);
    juce::Image target (juce::Image::RGB, juce::roundToInt (768 * scale), juce::roundToInt (512 * scale), true);
    for (auto _ : state)
    {
        orl::corv::CorvaneBackground background (4);
        background.setSize (orl::corv::layout::editorWidth, orl::corv::layout::editorHeight);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        background.paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (shellWarmRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (backdropColdRender)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
