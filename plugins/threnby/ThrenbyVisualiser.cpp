/*
 * Draws two cycles of the left and right gain curves with a moving playhead. Each frame takes one
 * settings snapshot, turns it into a Curve (what to evaluate) and a Plot (where it goes), and
 * passes both to the drawing helpers. The helpers paint back to front: guide lines and glow,
 * curves, playhead, then labels. Because curves and playhead share the same Plot and Curve, the
 * dot sits on the left line.
 */
#include "ThrenbyVisualiser.h"

#include "RhythmEngine.h"
#include "core/TempoDivisions.h"
#include "ui/GlowDrawing.h"
#include "ui/Palette.h"
#include "ui/Typography.h"

#include <cmath>

namespace threnby
{
namespace
{
namespace palette = orl::corv::palette;

// Gives 180 steps per cycle, and an even count puts a point exactly on the boundary between the
// cycles.
constexpr int curveSteps = 360; // 361 points over two cycles
} // namespace

ThrenbyVisualiser::ThrenbyVisualiser (std::function<ParameterSnapshot()> snapshot, std::function<double()> phase,
                                      std::function<double()> rate)
    : snapshotProvider (std::move (snapshot)), phaseProvider (std::move (phase)), rateProvider (std::move (rate))
{
    jassert (snapshotProvider != nullptr && phaseProvider != nullptr && rateProvider != nullptr);
}

ThrenbyVisualiser::~ThrenbyVisualiser()
{
    snapshotProvider = nullptr;
    phaseProvider = nullptr;
    rateProvider = nullptr;
}

std::uint64_t ThrenbyVisualiser::cacheKey() const
{
    // The drawn settings in their parameters' own units: per cent, degrees and Hz.
    const auto s = snapshotProvider();
    // The values are folded in one after another. A setting that changes the picture or its label
    // belongs in this list, or the key would stay the same when it changes.
    auto key = keySeed;
    for (const auto value : { (float) s.mode, s.depth * 100.0f, s.shape * 100.0f, s.swing * 100.0f, s.phaseDeg,
                              s.rateHz, s.sync ? 1.0f : 0.0f, (float) s.division })
        key = mixKey (key, value);
    return key;
}

juce::String ThrenbyVisualiser::labelText() const
{
    return labelText (snapshotProvider());
}

juce::String ThrenbyVisualiser::labelText (const ParameterSnapshot& settings)
{
    // With sync on, the free rate has no place in the label; the division index picks the name, so
    // index 2, the default, reads "1/4  SYNC".
    if (settings.sync)
        return orl::tempoDivisionChoices[settings.division] + "  SYNC";
    return juce::String ((double) settings.rateHz, 2) + " HZ";
}

void ThrenbyVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double)
{
    // One snapshot serves the whole frame, so the curves and the label agree even if a parameter
    // moves while drawing. The floor of 0.01 Hz below keeps a rate of zero out of the gate edge
    // calculation.
    const auto settings = snapshotProvider();
    // The engine's shortest gate edge at its rate, so the drawn gates match the heard ones.
    const Curve curve { settings.mode, settings.depth, settings.shape,
                        settings.swing, settings.phaseDeg, minimumGateEdge (juce::jmax (rateProvider(), 0.01)) };

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    Plot plot;
    plot.tide = curve.mode == tide;
    // A tenth of the width stays free on each side; the left margin also holds the L and R
    // letters, which start 22 pixels before the plot.
    plot.left = x + 0.1f * w;
    plot.right = x + w - 0.1f * w;
    plot.top = y + 12.0f;
    plot.bottom = y + h - 8.0f;
    plot.mid = (plot.top + plot.bottom) * 0.5f;
    plot.width = plot.right - plot.left;
    plot.height = plot.bottom - plot.top;
    // In tide each channel has half the height, and a gain of √2 just reaches the edge. With a
    // height of 100 the scale is about 35.4, so unity gain draws 35.4 from the centre and √2 draws
    // 50. In the other modes unity gain fills the full height.
    plot.scale = plot.tide ? plot.height * 0.5f / std::sqrt (2.0f) : plot.height;
    plot.baseline = plot.tide ? plot.mid : plot.bottom;

    g.setColour (palette::divider.withAlpha (0.8f));
    // The lines mark phases 0, 1 and 2, the start and end of each cycle.
    for (const float gx : { plot.left, plot.left + plot.width / 2.0f, plot.right })
        g.fillRect (gx, plot.top, 1.0f, plot.height);

    orl::corv::drawFloorGlow (g, area, plot.tide ? plot.mid : plot.bottom, 0.55f);
    drawCurves (g, plot, curve);
    drawPlayhead (g, plot, curve);
    drawLabels (g, plot, y, labelText (settings));
}

void ThrenbyVisualiser::drawCurves (juce::Graphics& g, const Plot& plot, const Curve& curve)
{
    // Tide draws the left channel above the centre line and the right one below it.
    auto yLeft = [&] (const ChannelGains& gains)
    { return plot.baseline - gains.gainL * plot.scale; };
    auto yRight = [&] (const ChannelGains& gains)
    { return plot.tide ? plot.mid + gains.gainR * plot.scale : plot.bottom - gains.gainR * plot.height; };

    juce::Path leftLine, rightLine, leftFill, rightFill;
    // The fills start on the baseline and return to it after the loop, which makes them closed
    // areas; the lines stay open so that only the curve itself is stroked.
    leftFill.startNewSubPath (plot.left, plot.baseline);
    rightFill.startNewSubPath (plot.left, plot.baseline);
    bool channelsDiffer = false;
    for (int i = 0; i <= curveSteps; ++i)
    {
        // Step 90 is phase 0.5 at a quarter of the width, and step 180 is phase 1.0 in the middle.
        const double phase = 2.0 * i / curveSteps;
        const float px = plot.left + (float) i * plot.width / (float) curveSteps;
        const auto gains = curve.at (phase);
        const float ly = yLeft (gains), ry = yRight (gains);
        // One differing point is enough to have the right channel drawn.
        channelsDiffer = channelsDiffer || std::abs (gains.gainL - gains.gainR) > 0.001f;
        if (i == 0)
        {
            leftLine.startNewSubPath (px, ly);
            rightLine.startNewSubPath (px, ry);
        }
        else
        {
            leftLine.lineTo (px, ly);
            rightLine.lineTo (px, ry);
        }
        leftFill.lineTo (px, ly);
        rightFill.lineTo (px, ry);
    }
    for (auto* fill : { &leftFill, &rightFill })
    {
        fill->lineTo (plot.right, plot.baseline);
        fill->closeSubPath();
    }

    const auto fillFrom = palette::accent.withAlpha (0.16f), fillTo = palette::accent.withAlpha (0.0f);
    // Outside tide, matching channels would cover each other, so the right one is left out. In
    // tide it has its own half and is drawn even when the gains are equal.
    if (plot.tide || channelsDiffer)
    {
        // The fill fades towards the baseline, so in tide the right channel's gradient runs
        // upwards from the bottom edge.
        g.setGradientFill (juce::ColourGradient (fillFrom, 0.0f, plot.tide ? plot.bottom : plot.top, fillTo, 0.0f,
                                                 plot.baseline, false));
        g.fillPath (rightFill);
        orl::corv::strokeGlow (g, rightLine, palette::accent.withAlpha (plot.tide ? 0.85f : 0.55f), 1.1f, 0.7f);
    }
    // The left channel comes last, so its brighter line lies on top where the two cross.
    g.setGradientFill (juce::ColourGradient (fillFrom, 0.0f, plot.top, fillTo, 0.0f, plot.baseline, false));
    g.fillPath (leftFill);
    orl::corv::strokeGlow (g, leftLine, palette::accentBright, 1.5f, 1.0f);
}

void ThrenbyVisualiser::drawPlayhead (juce::Graphics& g, const Plot& plot, const Curve& curve) const
{
    // Read once, so the dot's two coordinates belong to the same moment. The phase spans two
    // cycles, so half of it is the share of the width: 1.5 lands at 75 %.
    const double p = phaseProvider();
    const float hx = plot.left + (float) (p * 0.5) * plot.width;
    const float hy = plot.baseline - curve.at (p).gainL * plot.scale;
    g.setColour (palette::text.withAlpha (0.12f));
    g.fillRect (hx - 0.5f, plot.top, 1.0f, plot.height);
    g.setColour (palette::accentBright.withAlpha (0.25f));
    g.fillEllipse (hx - 5.0f, hy - 5.0f, 10.0f, 10.0f);
    g.setColour (palette::text);
    g.fillEllipse (hx - 2.0f, hy - 2.0f, 4.0f, 4.0f);
}

void ThrenbyVisualiser::drawLabels (juce::Graphics& g, const Plot& plot, float y, const juce::String& label)
{
    const auto font = orl::corv::withKerning (orl::corv::serifFont (9.5f), 0.28f);
    g.setColour (palette::textSoft.withAlpha (0.8f));
    orl::corv::drawTrackedText (g, label, { plot.left, y + 1.0f, 200.0f, 12.0f }, font,
                                juce::Justification::centredLeft);
    // Only tide separates the channels by position, so only there do the halves need naming.
    if (plot.tide)
    {
        orl::corv::drawTrackedText (g, "L", { plot.left - 22.0f, plot.top, 12.0f, 14.0f }, font,
                                    juce::Justification::centred);
        orl::corv::drawTrackedText (g, "R", { plot.left - 22.0f, plot.bottom - 14.0f, 12.0f, 14.0f }, font,
                                    juce::Justification::centred);
    }
}
} // namespace threnby
