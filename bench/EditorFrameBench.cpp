// The cost of one editor frame at 768 x 512: what a timer tick of an animated visualiser makes
// the editor repaint (the strip, over the cached backdrop), and a still strip's cache copy.
#include "LumarchProcessor.h"
#include "OrvoltProcessor.h"
#include "OrvoltVisualiser.h"
#include "TessardProcessor.h"
#include "ThrenbyProcessor.h"
#include "WendalProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
juce::ScopedJuceInitialiser_GUI& gui()
{
    static juce::ScopedJuceInitialiser_GUI initialiser;
    return initialiser;
}

void setParameter (juce::AudioProcessor& processor, const char* id, float value)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID == id)
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (value));
}

// Paints the editor into one 768 x 512 image, clipped to `area` as a repaint of that area is.
void paintFrames (benchmark::State& state, juce::AudioProcessor& processor, juce::Rectangle<int> area)
{
    gui();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Image frame (juce::Image::ARGB, 768, 512, true, juce::SoftwareImageType());
    {
        juce::Graphics warmUp (frame);
        editor->paintEntireComponent (warmUp, true); // builds the backdrop and picture caches
    }
    for (auto _ : state)
    {
        juce::Graphics g (frame);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (frame.getPixelAt (area.getCentreX(), area.getCentreY()));
    }
}

void wendalAnimatedFrame (benchmark::State& state)
{
    wendal::WendalProcessor processor;
    paintFrames (state, processor, { 0, 76, 768, 214 });
}

void tessardBrokenAnimatedFrame (benchmark::State& state)
{
    tessard::TessardProcessor processor;
    setParameter (processor, "mode", 2.0f);
    setParameter (processor, "texture", 80.0f);
    paintFrames (state, processor, { 0, 76, 768, 116 });
}

void tessardStillFrame (benchmark::State& state)
{
    tessard::TessardProcessor processor;
    paintFrames (state, processor, { 0, 76, 768, 116 });
}

void orvoltStillFrame (benchmark::State& state)
{
    orvolt::OrvoltProcessor processor;
    paintFrames (state, processor, { 0, 76, 768, 116 });
}

// A still picture redrawn into its cache, as after a change of one of its parameters.
void orvoltPictureRedraw (benchmark::State& state)
{
    gui();
    orvolt::OrvoltProcessor processor;
    orvolt::OrvoltVisualiser visualiser ([&processor]
                                         { return processor.snapshotParameters(); });
    juce::Image picture (juce::Image::ARGB, 768, 116, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        picture.clear (picture.getBounds());
        juce::Graphics g (picture);
        visualiser.drawVisualisation (g, { 0.0f, 0.0f, 768.0f, 116.0f }, 0.0);
        benchmark::DoNotOptimize (picture.getPixelAt (100, 100));
    }
}

// Drift with wander draws the echo train live, with the most bursts the default delay gives.
void lumarchDriftAnimatedFrame (benchmark::State& state)
{
    lumarch::LumarchProcessor processor;
    setParameter (processor, "mode", 2.0f);
    setParameter (processor, "wander", 100.0f);
    setParameter (processor, "feedback", 95.0f);
    paintFrames (state, processor, { 0, 76, 768, 80 });
}

void lumarchStillFrame (benchmark::State& state)
{
    lumarch::LumarchProcessor processor;
    paintFrames (state, processor, { 0, 76, 768, 80 });
}

// Threnby is always live: four 361-point paths and 362 curve evaluations per frame.
void threnbyAnimatedFrame (benchmark::State& state)
{
    threnby::ThrenbyProcessor processor;
    setParameter (processor, "phase", 90.0f); // both channels drawn
    paintFrames (state, processor, { 0, 76, 768, 82 });
}

void threnbyTideAnimatedFrame (benchmark::State& state)
{
    threnby::ThrenbyProcessor processor;
    setParameter (processor, "mode", 1.0f);
    paintFrames (state, processor, { 0, 76, 768, 82 });
}

void wholeEditorFrame (benchmark::State& state)
{
    wendal::WendalProcessor processor;
    paintFrames (state, processor, { 0, 0, 768, 512 });
}
} // namespace

BENCHMARK (wendalAnimatedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (tessardBrokenAnimatedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (tessardStillFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (orvoltStillFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (orvoltPictureRedraw)->Unit (benchmark::kMillisecond);
BENCHMARK (lumarchDriftAnimatedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (lumarchStillFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (threnbyAnimatedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (threnbyTideAnimatedFrame)->Unit (benchmark::kMillisecond);
BENCHMARK (wholeEditorFrame)->Unit (benchmark::kMillisecond);
