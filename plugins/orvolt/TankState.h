#pragma once

namespace orvolt
{
/** A reverb tank's life as the engine drives it. */
enum class TankState : int
{
    idle = 0,       // not processed
    active = 1,     // receives input
    releasing = 2,  // input faded out, the tail rings on
    fadingOut = 3   // output fading to silence
};
} // namespace orvolt
