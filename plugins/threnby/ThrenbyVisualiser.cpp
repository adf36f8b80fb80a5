/*
 * Draws two cycles of the current modulation curve with a marker at the engine's live phase.
 * Parameter values come from the shared tree, while phase and rate come through the two callbacks
 * given to the constructor. modeGains supplies both the curve points and the marker, so the marker
 * sits on the left channel's curve. Width, mix and output are not read, so they do not alter the
 * picture.
 */
#include "ThrenbyVisualiser.h"

#include "RhythmShapes.h"
#include "ThrenbyParameterTable.h"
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

constexpr int curveSteps = 360; // 361 points over two cycles
constexpr int tideMode = 1;
} // namespace

ThrenbyVisualiser::ThrenbyVisualiser (juce::AudioProcessorValueTreeState& state, std::function<double()> phase,
                                      std::function<double()> rate)
    : parameters (&state), phaseProvider (std::move (phase)), rateProvider (std::move (rate))
{
    jassert (phaseProvider != nullptr && rateProvider != nullptr);
}

ThrenbyVisualiser::~ThrenbyVisualiser()
{
    phaseProvider = nullptr;
    rateProvider = nullptr;
}

float ThrenbyVisualiser::raw (const char* id) const
{
    return rawValue (parameters, id);
}

// Lists the parameters that the drawing or its label reads. Rate, sync and division count because
// they change the label; a parameter newly used in drawVisualisation belongs here as well.
std::uint64_t ThrenbyVisualiser::cacheKey() const
{
    return mixKey (keySeed, parameters,
                   { params::mode.id, params::depth.id, params::shape.id, params::swing.id, params::phase.id,
                     params::rate.id, params::sync.id, params::division.id });
}

juce::String ThrenbyVisualiser::labelText() const
{
    // Parameters are stored as floats: a toggle counts as on from 0.5, and the division is rounded
    // to the nearest index rather than cut down.
    if (raw (params::sync.id) >= 0.5f)
        return orl::tempoDivisionChoices[(int) std::nearbyint (raw (params::division.id))] + "  SYNC";
    return juce::String ((double) raw (params::rate.id), 2) + " HZ";
}

// Percentages become fractions before they reach modeGains, whereas the phase stays in degrees.
// Flooring the rate at 0.01 keeps minEdge above zero when the callback returns 0; at 20 Hz it is
// 20 * 0.0015 = 0.03.
void ThrenbyVisualiser::drawVisualisation (juce::Graphics& g, juce::Rectangle<float> area, double)
{
    const int mode = juce::jlimit (0, 3, (int) std::nearbyint (raw (params::mode.id)));
    const float depth = raw (params::depth.id) * 0.01f;
    const float shape = raw (params::shape.id) * 0.01f;
    const float swing = raw (params::swing.id) * 0.01f;
    const float phaseDeg = raw (params::phase.id);
    // The engine's shortest gate edge at this rate, so the drawn gates match the heard ones.
    const auto minEdge = (float) (juce::jmax (rateProvider(), 0.01) * 0.0015);
    const bool tide = mode == tideMode;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float left = x + 0.1f * w;
    const float right = x + w - 0.1f * w;
    const float top = y + 12.0f;
    const float bottom = y + h - 8.0f;
    const float mid = (top + bottom) * 0.5f;
    const float plotW = right - left;
    const float plotH = bottom - top;

    g.setColour (palette::divider.withAlpha (0.8f));
    for (const float gx : { left, left + plotW / 2.0f, right })
        g.fillRect (gx, top, 1.0f, plotH);

    orl::corv::drawFloorGlow (g, area, tide ? mid : bottom, 0.55f);

    // In tide mode each channel has half the height, and a gain of sqrt (2) just reaches the edge;
    // unity lies about 0.354 of plotH from the middle. In the other modes a gain of 1 reaches the
    // top.
    const float scale = tide ? plotH * 0.5f / std::sqrt (2.0f) : plotH;
    const float baseline = tide ? mid : bottom;
    auto yLeft = [&] (const ChannelGains& gains) { return baseline - gains.gainL * scale; };
    // Tide's right channel grows downwards from the middle, mirroring the left. Otherwise both
    // channels rise from the bottom and can be compared directly.
    auto yRight = [&] (const ChannelGains& gains)
    { return tide ? mid + gains.gainR * scale : bottom - gains.gainR * plotH; };

    juce::Path leftLine, rightLine, leftFill, rightFill;
    leftFill.startNewSubPath (left, baseline);
    rightFill.startNewSubPath (left, baseline);
    bool channelsDiffer = false;
    // The end is inclusive, so the last point has phase 2.0 and lands on the right edge; step 180
    // has phase 1.0 and lands on the middle line.
    for (int i = 0; i <= curveSteps; ++i)
    {
        const double phase = 2.0 * i / curveSteps;
        const float px = left + (float) i * plotW / (float) curveSteps;
        const auto gains = modeGains (mode, phase, depth, shape, swing, phaseDeg, minEdge);
        const float ly = yLeft (gains), ry = yRight (gains);
        // Stays true once one point differs by more than the tolerance, so identical channels are
        // drawn as a single curve.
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
    // The outlines end on the curve, so they are brought down to the baseline before closing;
    // otherwise the closing edge would cut across the plot.
    for (auto* fill : { &leftFill, &rightFill })
    {
        fill->lineTo (right, baseline);
        fill->closeSubPath();
    }

    const auto fillFrom = palette::accent.withAlpha (0.16f), fillTo = palette::accent.withAlpha (0.0f);
    // The right channel goes first, so the brighter left curve lies on top where they overlap.
    if (tide || channelsDiffer)
    {
        // The tint fades towards the baseline, so for tide it starts at the bottom edge, where the
        // right channel peaks.
        g.setGradientFill (juce::ColourGradient (fillFrom, 0.0f, tide ? bottom : top, fillTo, 0.0f, baseline, false));
        g.fillPath (rightFill);
        orl::corv::strokeGlow (g, rightLine, palette::accent.withAlpha (tide ? 0.85f : 0.55f), 1.1f, 0.7f);
    }
    g.setGradientFill (juce::ColourGradient (fillFrom, 0.0f, top, fillTo, 0.0f, baseline, false));
    g.fillPath (leftFill);
    orl::corv::strokeGlow (g, leftLine, palette::accentBright, 1.5f, 1.0f);

    // Read once, so the marker's horizontal and vertical positions belong to the same instant even
    // while the engine advances. Halving maps the two-cycle phase to the plot's width: 1.5 lands
    // at 0.75 of it.
    const double p = phaseProvider();
    const float hx = left + (float) (p * 0.5) * plotW;
    const float hy = yLeft (modeGains (mode, p, depth, shape, swing, phaseDeg, minEdge));
    g.setColour (palette::text.withAlpha (0.12f));
    g.fillRect (hx - 0.5f, top, 1.0f, plotH);
    g.setColour (palette::accentBright.withAlpha (0.25f));
    g.fillEllipse (hx - 5.0f, hy - 5.0f, 10.0f, 10.0f);
    g.setColour (palette::text);
    g.fillEllipse (hx - 2.0f, hy - 2.0f, 4.0f, 4.0f);

    const auto font = orl::corv::withKerning (orl::corv::serifFont (9.5f), 0.28f);
    g.setColour (palette::textSoft.withAlpha (0.8f));
    orl::corv::drawTrackedText (g, labelText(), { left, y + 1.0f, 200.0f, 12.0f }, font,
                                juce::Justification::centredLeft);
    // The letters stand in the left margin beside the half each channel occupies; the other modes
    // share one area and need none.
    if (tide)
    {
        orl::corv::drawTrackedText (g, "L", { left - 22.0f, top, 12.0f, 14.0f }, font, juce::Justification::centred);
        orl::corv::drawTrackedText (g, "R", { left - 22.0f, bottom - 14.0f, 12.0f, 14.0f }, font,
                                    juce::Justification::centred);
    }
}
} // namespace threnby
