#include <benchmark/benchmark.h>

#include "ui/CorvaneBackground.h"
#include "ui/CorvaneEditor.h"
#include "ui/Layout.h"

namespace
{
class IdleProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "Idle"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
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
