#pragma once

#include "RandomLfo.h"
#include "dsp/Float4.h"

namespace lumarch
{
/** Four `RandomLfo`s stepped side by side: the smoothstep runs in one register, and the rare
    segment change (about once a second per lane) drops to the scalar generator of the lane
    that needs it, so every lane draws exactly the values its own `RandomLfo` would. */
class RandomLfoQuad
{
public:
    using Float4 = orl::dsp::Float4;

    /** Takes the four modulators' state. */
    void load (RandomLfo* const (&sources)[4]) noexcept
    {
        alignas (16) float p[4], inc[4], a[4], b[4];
        for (int k = 0; k < 4; ++k)
        {
            lfos[k] = sources[k];
            p[k] = sources[k]->phase;
            inc[k] = sources[k]->increment;
            a[k] = sources[k]->previous;
            b[k] = sources[k]->target;
        }
        phase = Float4::load_aligned (p);
        increment = Float4::load_aligned (inc);
        previous = Float4::load_aligned (a);
        target = Float4::load_aligned (b);
    }

    /** Hands the state back to the four modulators. */
    void store() noexcept
    {
        alignas (16) float p[4];
        phase.store_aligned (p);
        for (int k = 0; k < 4; ++k)
            lfos[k]->phase = p[k];
    }

    /** The next output of each lane, as `RandomLfo::next` would give it. */
    Float4 next() noexcept
    {
        phase += increment;
        if (xsimd::any (phase >= Float4 (1.0f)))
            startSegments();
        const auto p = phase;
        return previous + (target - previous) * p * p * (Float4 (3.0f) - Float4 (2.0f) * p);
    }

private:
    void startSegments() noexcept
    {
        alignas (16) float p[4], inc[4], a[4], b[4];
        phase.store_aligned (p);
        for (int k = 0; k < 4; ++k)
        {
            auto& lfo = *lfos[k];
            lfo.phase = p[k];
            if (p[k] >= 1.0f)
                lfo.startSegment();
            p[k] = lfo.phase;
            inc[k] = lfo.increment;
            a[k] = lfo.previous;
            b[k] = lfo.target;
        }
        phase = Float4::load_aligned (p);
        increment = Float4::load_aligned (inc);
        previous = Float4::load_aligned (a);
        target = Float4::load_aligned (b);
    }

    RandomLfo* lfos[4] {};
    Float4 phase, increment, previous, target;
};
} // namespace lumarch
