#pragma once

#include "AutoGainTable.h"
#include "ReferenceDsp.h"
#include "WanderLfo.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

namespace tessard::reference
{
/** Tessard's signal chain for parameters that hold still (every ramp at its target) apart from
    the mode, whose change crossfades the shapers, and the body, written out sample by sample
    from its definition, with its own oversampler of the same design. */
class ReferenceChain
{
public:
    // The tests fill this by position, so reordering the members silently changes the meaning of
    // their cases.
    struct Settings
    {
        // 0 is warm, 1 grit and 2 broken. It also indexes tables of three entries, so it must stay
        // within that range.
        int mode = 0;
        float drive = 0.25f, texture = 0.35f, tone = 0.5f, body = 0.5f, dynamics = 0.5f, mix = 0.5f;
        float outputGain = 1.0f;
        bool autoGain = true;
        // A power of two: 0, 1 and 2 mean 1x, 2x and 4x.
        int oversampling = 1;
    };

    ReferenceChain (const Settings& s, double sampleRate) : set (s), rate (sampleRate)
    {
        if (s.oversampling > 0)
        {
            over = std::make_unique<juce::dsp::Oversampling<float>> (
                2, (size_t) s.oversampling, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
            over->initProcessing (32);
            latency = juce::roundToInt (over->getLatencyInSamples());
        }
        const double osRate = rate * (1 << s.oversampling);
        designBody (s.body);
        auto tc = [this] (double seconds)
        { return 1.0f - (float) std::exp (-1.0 / (seconds * rate)); };
        slowA = tc (0.005);
        slowR = tc (0.15);
        fastA = tc (0.0003);
        fastR = tc (0.015);
        gateK = tc (0.003);
        dcK = onePole (10.0, rate);
        gritK = onePole (700.0f * s.texture + 90.0f, osRate);
        brokenK = onePole (220.0, osRate);
        envK = onePole (40.0, osRate);
        lfo[0].init (rate, 5.3f, 3);
        lfo[1].init (rate, 7.9f, 17);
        lfo[2].init (rate, 9.7f, 29);
        weights.steps = (int) std::floor (0.03 * rate);
        autoGain.steps = (int) std::floor (0.05 * rate);
        for (int m = 0; m < 3; ++m)
            weights.now[m] = weights.to[m] = m == s.mode ? 1.0f : 0.0f;
        autoGain.now[0] = autoGain.to[0] = autoGainOf (s.mode);
        body.steps = (int) std::floor (0.05 * rate);
        body.now[0] = body.to[0] = s.body;
    }

    int getLatency() const { return latency; }

    /** From the next chunk on: the shapers' weights move linearly to the new mode over 30 ms,
        the auto gain to the new mode's over 50 ms. */
    void changeMode (int newMode)
    {
        for (int m = 0; m < 3; ++m)
            weights.to[m] = m == newMode ? 1.0f : 0.0f;
        weights.start();
        autoGain.to[0] = autoGainOf (newMode);
        autoGain.start();
    }

    /** From the next chunk on: the body moves linearly to newBody over 50 ms, by a chunk's
        worth of steps at a time; the input high-pass and the body peak are designed once a
        chunk, for the body at the chunk's end. */
    void changeBody (float newBody)
    {
        body.to[0] = newBody;
        body.start();
    }

    /** One chunk of up to 32 samples, in place. */
    void process (float* left, float* right, int n)
    {
        if (body.left > 0)
        {
            body.skip (n);
            designBody (body.value (0));
        }
        const float t = set.texture, dyn = set.dynamics;
        for (int c = 0; c < 2; ++c)
            for (float* v : { &dc[c], &gritLow[c], &brokenLow[c], &env[c] })
                if (std::fabs (*v) < 1.0e-25f)
                    *v = 0.0f;

        const float e = dyn < 0.5f ? (dyn - 0.5f) * 0.9f : (dyn - 0.5f) * 1.2f;
        const float crestExp[] = { -0.35f * dyn, 0.5f * dyn, 0.25f * dyn };
        const float dB[] = { 30.0f * set.drive - 3.0f, 36.0f * set.drive + 6.0f, 34.0f * set.drive + 4.0f };
        const float choke = t > 0.4f ? std::exp (((t - 0.4f) * 30.0f / 0.6f - 62.0f) * 0.11512925f) : 0.0f;

        // The tone cutoff follows the weights as they stand at the chunk's start.
        const double cuts[] = { 1200.0 * std::pow (10.0, (double) set.tone), 1600.0 * std::pow (11.0, (double) set.tone),
                                1500.0 * std::pow (12.0, (double) set.tone) };
        double cut = 0.0;
        for (int m = 0; m < 3; ++m)
            cut += (double) weights.value (m) * cuts[m];
        cut = cut < 200.0 ? 200.0 : std::min (cut, 0.45 * rate);
        for (auto& section : lp)
            section.take (rbjPass (false, cut, rate, 1.2));

        float wet[2][32], dry[2][32], gain[3][32], weight[3][32], autoGains[32], lfos[3][32], gates[32];
        for (int i = 0; i < n; ++i)
        {
            weights.advance();
            autoGain.advance();
            for (int m = 0; m < 3; ++m)
                weight[m][i] = weights.value (m);
            autoGains[i] = autoGain.value (0);

            history[0].push_back (left[i]);
            history[1].push_back (right[i]);
            const auto at = (long) history[0].size() - 1 - latency;
            for (int c = 0; c < 2; ++c)
                dry[c][i] = at >= 0 ? history[c][(size_t) at] : 0.0f;
            wet[0][i] = hp[0].run (left[i]);
            wet[1][i] = hp[1].run (right[i]);
            const float pk = std::max (std::fabs (wet[0][i]), std::fabs (wet[1][i]));
            slow += (pk - slow) * (pk > slow ? slowA : slowR);
            fast += (pk - fast) * (pk > fast ? fastA : fastR);
            const float dg = e == 0.0f ? 1.0f : std::min (2.0f, std::max (0.25f, std::pow (std::max (1.0e-4f, slow) * 8.0f, e)));
            const float crest = std::min (3.0f, std::max (1.0f, fast / (slow + 1.0e-5f)));
            for (int m = 0; m < 3; ++m)
                gain[m][i] = weight[m][i] > 0.0f ? std::exp (dB[m] * 0.11512925f) * dg * std::pow (crest, crestExp[m]) : 0.0f;
            for (int k = 0; k < 3; ++k)
                lfos[k][i] = lfo[k].next();
            float target = 1.0f;
            if (t > 0.4f)
            {
                const float v = std::min (1.0f, std::max (0.0f, slow / ((t * 0.6f * lfos[0][i] + 1.0f) * choke) - 0.5f));
                target = (3.0f - 2.0f * v) * (v * v);
            }
            gate += (target - gate) * gateK;
            gates[i] = gate;
        }

        float* chans[2] = { wet[0], wet[1] };
        juce::dsp::AudioBlock<float> block (chans, 2, (size_t) n);
        auto up = over ? over->processSamplesUp (block) : block;
        for (int c = 0; c < 2; ++c)
        {
            auto* s = up.getChannelPointer ((size_t) c);
            for (int j = 0; j < n << set.oversampling; ++j)
            {
                const int i = j >> set.oversampling;
                const float x = s[j];
                float y = 0.0f;
                if (weight[0][i] > 0.0f)
                    y += warm (x * gain[0][i], t) * weight[0][i];
                if (weight[1][i] > 0.0f)
                    y += grit (x * gain[1][i], gritLow[c], gritK, t) * weight[1][i];
                if (weight[2][i] > 0.0f)
                    y += broken (x * gain[2][i], brokenLow[c], env[c], brokenK, envK, lfos[0][i], lfos[1][i], lfos[2][i], t)
                        * gates[i] * weight[2][i];
                s[j] = y;
            }
        }
        if (over)
            over->processSamplesDown (block);

        for (int c = 0; c < 2; ++c)
        {
            float* outp = c == 0 ? left : right;
            for (int i = 0; i < n; ++i)
            {
                dc[c] += (wet[c][i] - dc[c]) * dcK;
                const float y = lp[c].run (peak[c].run (wet[c][i] - dc[c]));
                const float d = dry[c][i];
                outp[i] = ((y * autoGains[i] * set.mix + (1.0f - set.mix) * d) * set.outputGain - d) * 1.0f + d;
            }
        }
    }

private:
    void designBody (double b)
    {
        for (int c = 0; c < 2; ++c)
        {
            hp[c].take (rbjPass (true, 150.0 * std::pow (4.0, -b), rate, 1.4142));
            peak[c].take (rbjPeak (200.0, rate, 1.4, (b - 0.5) * 9.0));
        }
    }

    /** Linear ramps of up to three values: equal steps added sample by sample, the last one
        landing on the end value. */
    struct Ramps
    {
        float now[3] {}, to[3] {}, step[3] {};
        int steps = 0, left = 0;

        void start()
        {
            left = steps;
            for (int k = 0; k < 3; ++k)
                step[k] = (to[k] - now[k]) / (float) steps;
        }
        void advance()
        {
            if (left <= 0)
                return;
            --left;
            for (int k = 0; k < 3; ++k)
                now[k] = left > 0 ? now[k] + step[k] : to[k];
        }
        /** n samples in one go: n steps added at once, or the end values when they are reached. */
        void skip (int n)
        {
            left = std::max (left - n, 0);
            for (int k = 0; k < 3; ++k)
                now[k] = left > 0 ? now[k] + step[k] * (float) n : to[k];
        }
        float value (int k) const { return now[k]; }
    };

    float autoGainOf (int mode) const { return tessard::autoGainFor (mode, set.autoGain ? set.drive : 0.0f, set.texture); }

    Settings set;
    double rate;
    std::unique_ptr<juce::dsp::Oversampling<float>> over;
    int latency = 0;
    Section hp[2], peak[2], lp[2];
    float dc[2] {}, gritLow[2] {}, brokenLow[2] {}, env[2] {};
    float slow = 0, fast = 0, gate = 1;
    float slowA, slowR, fastA, fastR, gateK, dcK, gritK, brokenK, envK;
    Ramps weights, autoGain, body;
    tessard::WanderLfo lfo[3];
    std::vector<float> history[2];
};
} // namespace tessard::reference
