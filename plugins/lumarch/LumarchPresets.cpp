/*
 * Supplies the built-in presets and the order of their categories. Each line of the table passes
 * through makeFactoryPreset, which turns a row of positional values into a preset keyed by
 * parameter ID. The table is built on the first call of factoryPresets and shared by later calls.
 * Category names are plain strings that appear both in the rows and in presetCategoryOrder, so the
 * two spellings have to match.
 */
#include "LumarchPresets.h"

#include "LumarchParameterTable.h"

namespace lumarch
{
// Values are in the parameters' own units: an index for mode and division, milliseconds, percent,
// and decibels for the output. Nothing is clamped or checked here, so a row must keep within the
// ranges of the parameter table, for example feedback within 0 to 95. The one special value is a
// division of -1, which asks for a free-running delay.
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category, int mode,
                                               float timeMs, int division, float feedback, float tone, float age,
                                               float wander, float width, float mix, float outputDb, bool pingPong,
                                               const juce::String& description, const juce::String& intendedUse)
{
    // The -1 lies outside the division range of 0 to 11, so it can't clash with a real choice and
    // must not be stored as one. It is split into two parameters below. "Slapback" passes -1 and
    // gets sync 0 with the default division 2; "After Midnight" passes 3 and gets sync 1 with
    // division 3.
    const bool free = division == -1;
    orl::presets::FactoryPreset p;
    p.name = name;
    p.category = category;
    p.description = description;
    p.intendedUse = intendedUse;
    // The time is stored even when sync is on, so a synced preset still defines the free time that
    // applies once sync is turned off. Bypass has no entry: a factory preset carries no value for
    // it. A parameter added to the table needs a line here too, or the presets will not set it.
    p.values = { { params::mode.id, (float) mode },
                 { params::time.id, timeMs },
                 { params::sync.id, free ? 0.0f : 1.0f },
                 { params::division.id, free ? params::division.defaultValue : (float) division },
                 { params::feedback.id, feedback },
                 { params::tone.id, tone },
                 { params::age.id, age },
                 { params::wander.id, wander },
                 { params::width.id, width },
                 { params::mix.id, mix },
                 { params::output.id, outputDb },
                 { params::pingpong.id, pingPong ? 1.0f : 0.0f } };
    return p;
}

namespace
{
// These must equal the positions in params::modeNames, since they are stored unchanged as the mode
// value.
constexpr int clear = 0, fade = 1, drift = 2;
// Has to stay equal to the -1 that makeFactoryPreset tests for.
constexpr int freeTime = -1;
// Positions in the shared list of tempo divisions. The gaps at 0, 5 and 8 are divisions that no
// row here uses; reordering that list would silently change the rhythm of the synced presets.
constexpr int half = 1, quarter = 2, eighth = 3, sixteenth = 4;
constexpr int dottedQuarter = 6, dottedEighth = 7, quarterTriplet = 9, eighthTriplet = 10, sixteenthTriplet = 11;
constexpr bool on = true, off = false;

// The columns follow makeFactoryPreset: mode, time, division, feedback, tone, age, wander, width,
// mix, output, ping-pong. Most are plain numbers, so two swapped columns would still compile. The
// "Default" row repeats the defaults of the parameter table (Fade, 450 ms, free, 40, 50, 35, 15,
// 120, 30, 0 dB, off) as literals and must be edited along with them. Several descriptions quote
// the time or division of their row, such as "185 ms", and need the same care.
std::vector<orl::presets::FactoryPreset> buildTable()
{
    // A short name for the function, held as a pointer, so each row must give all fifteen
    // arguments. Synced rows pass 450, the default time, because their delay comes from the
    // division instead.
    const auto row = makeFactoryPreset;
    return {
        row ("Default", "", fade, 450, freeTime, 40, 50, 35, 15, 120, 30, 0, off, "", ""),
        row ("After Midnight", "Dark", fade, 450, eighth, 46, 32, 52, 12, 130, 27, 0, off,
             "Dark 1/8 echoes that sink into the background.", "Synth arpeggios, picked guitar"),
        row ("Ghost Notes", "Dark", fade, 450, quarter, 28, 46, 62, 8, 110, 18, 0, off,
             "A few quiet 1/4 repeats that dissolve quickly.", "Vocals and leads that need a subtle trail"),
        row ("Fading Photograph", "Tape-like", fade, 450, dottedQuarter, 68, 40, 92, 25, 140, 30, -1, off,
             "Long dotted-1/4 feedback with heavy ageing: every repeat a paler copy.", "Ambient guitar, piano"),
        row ("Cold Neon", "Clean", clear, 450, dottedEighth, 38, 72, 0, 0, 170, 26, 0, on,
             "Clean, wide dotted-1/8 ping-pong.", "Rhythmic clean guitar, synth plucks"),
        row ("Last Conversation", "Vocal", fade, 185, freeTime, 22, 42, 40, 10, 105, 20, 0, off,
             "Short, soft 185 ms echo: presence without clutter.", "Lead vocals"),
        row ("Magnetic Dust", "Tape-like", drift, 450, quarter, 55, 35, 70, 70, 125, 30, -1, off,
             "Worn tape at 1/4: wandering pitch, dark and saturated repeats.", "Keys, guitar, lo-fi beats"),
        row ("Empty Streets", "Dark", fade, 450, half, 58, 28, 55, 20, 160, 30, -1, on,
             "1/2-note ping-pong in a dark, wide space.", "Slow melodies, sparse arrangements"),
        row ("One Look Ago", "Guitar", fade, 450, dottedEighth, 34, 48, 30, 10, 120, 17, 0, off,
             "Restrained dotted-1/8 ambience under a melody.", "Clean lead guitar"),
        row ("Distant Headlights", "Experimental", drift, 820, freeTime, 62, 30, 45, 45, 175, 30, -1, on,
             "Slow, free-running 820 ms echoes drifting across the stereo field.", "Ambient textures, pads"),
        row ("Lumarch", "Guitar", drift, 450, dottedQuarter, 52, 38, 60, 30, 145, 30, 0, on,
             "The signature sound: dotted-1/4 ping-pong, fading and gently unstable.", "Dream-pop guitar, leads"),
        row ("Slapback", "Clean", clear, 95, freeTime, 8, 65, 5, 0, 100, 25, 0, off,
             "A single, short 95 ms slap.", "Rockabilly guitar, vocals, snare"),
        row ("Clear Quarter", "Clean", clear, 450, quarter, 32, 60, 0, 0, 110, 24, 0, off,
             "Clean 1/4 echo with a few repeats.", "General-purpose rhythmic delay"),
        row ("Digital Eighths", "Clean", clear, 450, eighth, 40, 75, 0, 0, 120, 22, 0, off,
             "Bright, precise 1/8 repeats.", "Synth sequences, funk guitar"),
        row ("Glass Ping-Pong", "Clean", clear, 450, quarter, 45, 70, 5, 0, 180, 25, 0, on,
             "Clean 1/4 ping-pong bouncing wide.", "Keys, plucks, percussion"),
        row ("Tape Slap", "Tape-like", fade, 120, freeTime, 15, 45, 55, 25, 100, 26, 0, off,
             "Short 120 ms tape echo with a little wow.", "Vocals, guitar, drums"),
        row ("Warm Reel", "Tape-like", fade, 450, quarter, 45, 42, 60, 35, 120, 28, 0, off,
             "Warm 1/4 tape repeats that soften as they go.", "Guitar and vocal ambience"),
        row ("Stretched Ribbon", "Tape-like", drift, 450, dottedEighth, 50, 38, 65, 55, 125, 28, -0.5f, off,
             "Dotted-1/8 tape with stronger pitch wander.", "Lead guitar, synths"),
        row ("Wobbly Echo", "Tape-like", drift, 380, freeTime, 40, 45, 50, 85, 110, 30, -0.5f, off,
             "Free-running 380 ms echo on a badly stretched tape.", "Lo-fi, sound design"),
        row ("Black Velvet", "Dark", fade, 450, quarter, 55, 22, 45, 10, 130, 26, 0, off,
             "Very dark 1/4 echoes that stay out of the way.", "Vocals, piano, guitar"),
        row ("Underground", "Dark", fade, 450, half, 62, 18, 70, 15, 140, 28, 0, off,
             "Slow 1/2-note repeats, muffled and aged.", "Ambient, slow tempos"),
        row ("Fog Lights", "Dark", drift, 450, dottedQuarter, 58, 25, 55, 35, 150, 27, 0, off,
             "Dark dotted-1/4 repeats that blur into the haze.", "Pads, ambient guitar"),
        row ("Cellar Door", "Dark", fade, 600, freeTime, 50, 28, 80, 20, 110, 24, 0, off,
             "Free 600 ms echo, heavily aged and dark.", "Spoken word, sparse keys"),
        row ("Dotted Eighth", "Rhythmic", clear, 450, dottedEighth, 42, 62, 10, 0, 130, 26, 0, off,
             "The classic dotted-1/8 rhythmic delay.", "Picked guitar lines, arpeggios"),
        row ("Triplet Rain", "Rhythmic", fade, 450, eighthTriplet, 45, 55, 25, 5, 140, 24, 0, off,
             "1/8-triplet repeats that roll against straight rhythms.", "Guitar, percussion, synths"),
        row ("Sixteenth Shimmer", "Rhythmic", clear, 450, sixteenth, 55, 70, 15, 5, 150, 18, 0, off,
             "Fast 1/16 repeats that thicken into a shimmer.", "Plucks, hi-hats, arpeggios"),
        row ("Ping-Pong Quarter", "Rhythmic", fade, 450, quarter, 48, 50, 30, 10, 170, 26, 0, on,
             "Warm 1/4 ping-pong.", "Vocals, guitar, keys"),
        row ("Triplet Swing", "Rhythmic", fade, 450, quarterTriplet, 44, 52, 35, 10, 160, 24, 0, on,
             "1/4-triplet ping-pong with a lazy, swung feel.", "Slow grooves, hip-hop, soul"),
        row ("Vocal Throw", "Vocal", fade, 450, quarter, 50, 48, 30, 8, 150, 35, -0.5f, off,
             "Wet, wide 1/4 echo for single-word throws (automate Mix or Bypass).", "Line endings, ad-libs"),
        row ("Ballad Echo", "Vocal", fade, 450, dottedEighth, 30, 45, 35, 10, 120, 18, 0, off,
             "Soft dotted-1/8 echo that sits under a slow vocal.", "Ballads, sustained vocals"),
        row ("Vocal Double", "Vocal", clear, 70, freeTime, 0, 60, 10, 0, 160, 22, 0, off,
             "A single 70 ms repeat spread wide: a doubling effect.", "Rap, spoken word, backing vocals"),
        row ("Air Throw", "Vocal", drift, 450, half, 60, 40, 50, 30, 170, 32, -1, on,
             "Long 1/2-note ping-pong throw that floats away.", "Atmospheric vocal throws"),
        row ("Dream Pop Guitar", "Guitar", drift, 450, dottedEighth, 55, 45, 45, 30, 160, 32, -0.5f, on,
             "Lush dotted-1/8 ping-pong with gentle wander.", "Dream-pop and murkwave chords and lines"),
        row ("Arena Lead", "Guitar", clear, 450, dottedQuarter, 40, 60, 15, 5, 150, 28, 0, off,
             "Clear dotted-1/4 repeats that make a lead sound big.", "Overdriven lead guitar"),
        row ("Spring Slap", "Guitar", fade, 140, freeTime, 25, 55, 35, 15, 100, 30, 0, off,
             "140 ms slap with a few soft repeats.", "Surf and twangy clean guitar"),
        row ("Post-Rock Swell", "Guitar", fade, 450, quarter, 72, 40, 55, 20, 170, 35, -0.5f, on,
             "Long 1/4 ping-pong feedback for building crescendos.", "Volume swells, tremolo picking"),
        row ("Runaway", "Experimental", drift, 450, eighth, 92, 35, 75, 60, 180, 30, -2, off,
             "Near-endless 1/8 feedback; ageing keeps it from exploding.", "Builds, transitions (ride Mix or Feedback)"),
        row ("Dissolving Memory", "Experimental", drift, 1500, freeTime, 80, 30, 95, 80, 200, 35, -0.5f, off,
             "1.5 s echoes that decay into a smeared, unstable cloud.", "Ambient pads, drones"),
        row ("Comb Machine", "Experimental", clear, 12, freeTime, 85, 80, 0, 0, 100, 30, -2, off,
             "A 12 ms delay with high feedback: a metallic comb-filter resonance.", "Sound design, drums, voices"),
        row ("Broken Loop", "Experimental", drift, 450, sixteenthTriplet, 75, 50, 85, 95, 160, 28, -1, off,
             "Fast 1/16-triplet repeats with maximum wander: a stuttering, warped loop.",
             "Glitch, experimental electronica"),
    };
}
} // namespace

// The returned reference stays valid until static objects are destroyed at exit, and the list is
// constant, so callers may keep the reference or pointers to its elements.
const std::vector<orl::presets::FactoryPreset>& factoryPresets()
{
    // A local static is initialised once, even if several threads make the first call together. It
    // also delays the work until the list is wanted, which avoids depending on the initialisation
    // order of static objects in other source files.
    static const std::vector<orl::presets::FactoryPreset> table = buildTable();
    return table;
}

// The order is independent of the rows above: "Dark" is the first of these names to occur there
// but comes third here. A preset in a new category needs its name added to this list as well.
juce::StringArray presetCategoryOrder()
{
    return { "Clean", "Tape-like", "Dark", "Rhythmic", "Vocal", "Guitar", "Experimental" };
}
} // namespace lumarch
