/*
 * Holds the factory presets as a table of compact rows and expands each into a named set of
 * parameter values. buildTable calls makeFactoryPreset once per row, and factoryPresets keeps the
 * result for the life of the process. The processor's constructor passes that table and the
 * category order to the preset system. A row's division argument carries two facts at once:
 * whether the preset is synchronised and, if so, to which note length.
 */
#include "ThrenbyPresets.h"

#include "ThrenbyParameterTable.h"

namespace threnby
{
// Values go in as the parameters' own units, so a depth of 50 means 50 percent and not 0.5.
// Nothing is clamped here: a row has to respect the ranges in the parameter table itself, for
// example at most 75 for swing and -18 to 12 for output. The numeric arguments convert to one
// another silently, so two swapped values still compile; check the order against the column list
// in buildTable.
orl::presets::FactoryPreset makeFactoryPreset (const char* name, const char* category, int mode, float rateHz,
                                               int division, float depth, float shape, float swing,
                                               float phaseDeg, float width, float mix, float outputDb,
                                               const char* description, const char* intendedUse)
{
    // The sign alone decides: a negative division means free running, and 0 is a real index, the
    // whole note.
    const auto synced = division >= 0;
    orl::presets::FactoryPreset preset;
    preset.name = name;
    preset.category = category;
    preset.description = description;
    preset.intendedUse = intendedUse;
    // Covers every parameter in the table except bypass, so a preset carries no bypass value. The
    // rate is stored even with sync on; the synchronised rows pass 1.0, the table's default rate.
    // "Slow Breathing" becomes rate 0.35, sync 0 and division 2, the last taken from the table's
    // default because its own argument is -1. "Quarter Pump" becomes rate 1, sync 1 and division
    // 2, this time from its own argument.
    preset.values = {
        { params::mode.id, (float) mode },
        { params::rate.id, rateHz },
        { params::sync.id, synced ? 1.0f : 0.0f },
        { params::division.id, synced ? (float) division : params::division.defaultValue },
        { params::depth.id, depth },
        { params::shape.id, shape },
        { params::swing.id, swing },
        { params::phase.id, phaseDeg },
        { params::width.id, width },
        { params::mix.id, mix },
        { params::output.id, outputDb },
    };
    return preset;
}

namespace
{
// These must match the order of modeNames in the parameter table, since the number is stored as
// the mode parameter's value.
constexpr int breath = 0, tide = 1, heart = 2, stutter = 3;
// Must stay negative, because makeFactoryPreset treats zero and above as a division index.
constexpr int freeRate = -1; // not synchronised
// Indices into the shared list of tempo divisions, stored unchanged as the division parameter.
// Reordering that list would change the note length of the presets without any compile error.
constexpr int whole = 0, half = 1, quarter = 2, eighth = 3, sixteenth = 4, thirtySecond = 5;
// The numbering has gaps because just the divisions that rows use are named; 6, 8 and 9 are also
// within the parameter's range of 0 to 11.
constexpr int dottedEighth = 7, eighthTriplet = 10, sixteenthTriplet = 11;

// The order of the rows is the program order, so a row inserted in the middle moves the program
// number of each later one. The first row repeats the parameter defaults as literals: changing a
// default in the parameter table means changing this row too, except for division, which is read
// from the table. Its category is empty, while the other rows use a name from presetCategoryOrder.
// A category need not match the mode: "Passing Lights" runs the tide mode but is filed under
// "Rhythmic".
std::vector<orl::presets::FactoryPreset> buildTable()
{
    // name, category, mode, rate (Hz), division, depth, shape, swing (%), phase (deg), width, mix (%),
    // output (dB), description, intended use
    return {
        makeFactoryPreset ("Default", "", breath, 1.0f, freeRate, 50, 50, 0, 0, 100, 100, 0, "", ""),
        makeFactoryPreset ("Slow Breathing", "Breath", breath, 0.35f, freeRate, 30, 30, 20, 0, 100, 100, 0,
                           "Slow, shallow swell, slightly uneven like real breathing.", "Pads, sustained guitar"),
        makeFactoryPreset ("Soft Current", "Tide", tide, 0.2f, freeRate, 25, 40, 0, 0, 110, 100, 0,
                           "Gentle, slow undertow.", "Ambient beds, strings"),
        makeFactoryPreset ("Night Air", "Breath", breath, 1.0f, whole, 35, 20, 30, 60, 120, 100, 0,
                           "One soft swell per bar with a little stereo offset.", "Keys, pads"),
        makeFactoryPreset ("Almost Still", "Breath", breath, 0.12f, freeRate, 12, 50, 0, 30, 100, 100, 0,
                           "Barely perceptible movement.", "Anything that feels too static"),
        makeFactoryPreset ("Midnight Threnby", "Rhythmic", breath, 1.0f, quarter, 60, 65, 0, 0, 100, 100, 0,
                           "Steady 1/4-note pulse.", "Synth pads, guitar chords"),
        makeFactoryPreset ("Two Hearts", "Heart", heart, 1.0f, half, 60, 55, 30, 0, 100, 100, 0,
                           "A slow double beat every half note.", "Drones, ballads, intros"),
        makeFactoryPreset ("Passing Lights", "Rhythmic", tide, 1.0f, eighth, 70, 70, 25, 0, 130, 100, 0,
                           "Fast 1/8 swells with a slight swing.", "Arpeggiated synths, guitar"),
        makeFactoryPreset ("Slow Motion", "Rhythmic", breath, 1.0f, dottedEighth, 55, 50, 15, 90, 120, 100, 0,
                           "Dotted-1/8 movement with a 90 degree stereo offset.", "Clean guitar, electric piano"),
        makeFactoryPreset ("Black Tide", "Tide", tide, 1.0f, whole, 85, 30, 0, 0, 160, 100, 0,
                           "Deep, slow surge once per bar, wide.", "Dark pads, drones"),
        makeFactoryPreset ("Empty Room", "Atmospheric", heart, 1.0f, whole, 35, 25, 40, 20, 120, 80, 0,
                           "A faint heartbeat once per bar, partly dry.", "Ambient intros, sparse mixes"),
        makeFactoryPreset ("Under The Surface", "Atmospheric", breath, 0.45f, freeRate, 75, 15, 45, 120, 140, 100, 0,
                           "Deep, soft, uneven swells moving across the stereo field.", "Pads, ambient guitar"),
        makeFactoryPreset ("After The Rain", "Atmospheric", tide, 0.15f, freeRate, 50, 45, 30, 70, 150, 100, 0,
                           "Very slow tide with a wide stereo drift.", "Strings, textures"),
        makeFactoryPreset ("Broken Rhythm", "Stutter", stutter, 1.0f, sixteenth, 80, 40, 60, 0, 100, 100, 0,
                           "Swung 1/16 stutter with soft edges.", "Pads, vocals, drum loops"),
        makeFactoryPreset ("Flickering Neon", "Stutter", stutter, 1.0f, thirtySecond, 70, 20, 10, 180, 140, 100, 0,
                           "Fast 1/32 flicker, alternating left and right.", "Synth pads, sound design"),
        makeFactoryPreset ("Distant Machinery", "Experimental", heart, 1.0f, eighthTriplet, 75, 85, 55, 45, 110, 85,
                           0, "Mechanical 1/8-triplet double beats.", "Industrial textures, percussion"),
        makeFactoryPreset ("No Signal", "Stutter", stutter, 1.0f, eighth, 100, 5, 35, 0, 100, 100, 0,
                           "Full-depth 1/8 dropouts with hard edges.", "Breakdowns, effects"),
        makeFactoryPreset ("Slow Tremolo", "Breath", breath, 2.5f, freeRate, 40, 50, 0, 0, 100, 100, 0,
                           "Classic free-running 2.5 Hz tremolo, moderate depth.", "Clean guitar, electric piano"),
        makeFactoryPreset ("Vintage Trem", "Breath", breath, 1.0f, eighth, 55, 60, 0, 0, 100, 100, 1,
                           "Amp-style tremolo locked to 1/8 notes.", "Surf and twang guitar, organ"),
        makeFactoryPreset ("Gentle Auto-Pan", "Breath", breath, 0.5f, freeRate, 45, 40, 0, 180, 120, 100, 0,
                           "Slow, subtle left-right movement.", "Keys, pads, backing vocals"),
        makeFactoryPreset ("Ocean Pan", "Tide", tide, 0.25f, freeRate, 60, 50, 0, 180, 150, 100, -1,
                           "Slow, rolling auto-pan like waves.", "Ambient guitar, pads"),
        makeFactoryPreset ("Stereo Wendal", "Tide", tide, 1.0f, whole, 40, 45, 0, 90, 140, 100, 0,
                           "Stereo motion once per bar, sides offset by 90 degrees.", "Synth layers, mix width"),
        makeFactoryPreset ("Moon Pull", "Tide", tide, 1.0f, half, 70, 55, 10, 120, 160, 100, 1,
                           "Deep 1/2-note surges that pull across the field.", "Pads, drones"),
        makeFactoryPreset ("Heartbeat", "Heart", heart, 1.0f, quarter, 70, 60, 40, 0, 100, 100, 0,
                           "Asymmetric lub-dub on every beat.", "Bass, pads, cinematic tension"),
        makeFactoryPreset ("Racing Heart", "Heart", heart, 1.0f, eighth, 65, 70, 25, 0, 100, 100, 0,
                           "Fast double beats on 1/8 notes.", "Tension builds, synth pulses"),
        makeFactoryPreset ("Uneven Heart", "Heart", heart, 1.0f, half, 80, 40, 60, 30, 110, 90, 1,
                           "Strongly swung, irregular half-note heartbeat.", "Sound design, dark intros"),
        makeFactoryPreset ("Hard Gate 16", "Stutter", stutter, 1.0f, sixteenth, 100, 85, 0, 0, 100, 100, 0,
                           "Hard, straight 1/16 rhythmic gate.", "Pads into trance-gate rhythms"),
        makeFactoryPreset ("Triplet Chop", "Stutter", stutter, 1.0f, eighthTriplet, 90, 70, 0, 0, 100, 100, 0,
                           "1/8-triplet chop.", "Vocals, chords, risers"),
        makeFactoryPreset ("Glitch Stereo", "Stutter", stutter, 1.0f, sixteenth, 85, 60, 30, 180, 150, 100, 0,
                           "1/16 stutter that alternates sides.", "Electronic textures"),
        makeFactoryPreset ("Dotted Motion", "Rhythmic", breath, 1.0f, dottedEighth, 60, 55, 0, 0, 100, 100, 0,
                           "Dotted-1/8 tremolo that plays against straight rhythms.", "Guitar, synth chords"),
        makeFactoryPreset ("Triplet Tremolo", "Rhythmic", breath, 1.0f, eighthTriplet, 55, 50, 0, 0, 100, 100, 1,
                           "Rolling 1/8-triplet tremolo.", "Slow rock, ballads"),
        makeFactoryPreset ("Swing Gate", "Rhythmic", stutter, 1.0f, eighth, 75, 65, 55, 0, 100, 100, 0,
                           "Heavily swung 1/8 gate.", "Shuffles, hip-hop chords"),
        makeFactoryPreset ("Quarter Pump", "Rhythmic", breath, 1.0f, quarter, 70, 80, 0, 0, 100, 100, 2.5f,
                           "Sharp 1/4 pumping, like side-chain compression.", "Pads and bass in electronic music"),
        makeFactoryPreset ("Offbeat Pan", "Rhythmic", tide, 1.0f, quarter, 65, 60, 0, 180, 160, 100, -2.5f,
                           "Left on the beat, right on the offbeat.", "Percussion, hi-hats, keys"),
        makeFactoryPreset ("Wide Breathing", "Atmospheric", breath, 0.18f, freeRate, 45, 25, 20, 90, 170, 100, 0,
                           "Very slow, very wide breathing.", "Ambient pads, drones"),
        makeFactoryPreset ("Fluttering Wings", "Atmospheric", tide, 6.0f, freeRate, 30, 35, 0, 160, 140, 80, -1,
                           "Fast, light flutter spread across the field.", "Strings, airy pads"),
        makeFactoryPreset ("Distant Lighthouse", "Atmospheric", heart, 1.0f, whole, 50, 30, 20, 60, 150, 85, 1.5f,
                           "A slow, double sweep once per bar, partly dry.", "Cinematic ambience"),
        makeFactoryPreset ("Machine Gun", "Experimental", stutter, 1.0f, thirtySecond, 100, 95, 0, 0, 100, 100, 0,
                           "Hard, full-depth 1/32 gating.", "Extreme stutter effects"),
        makeFactoryPreset ("Broken Transmission", "Experimental", stutter, 1.0f, sixteenthTriplet, 95, 30, 70, 90,
                           130, 100, 0, "Fast, swung 1/16-triplet dropouts like a failing signal.",
                           "Vocals, sound design"),
        makeFactoryPreset ("Seasick Pan", "Experimental", tide, 3.2f, freeRate, 90, 50, 40, 180, 200, 100, -1,
                           "Fast, deep, uneven auto-pan at maximum width.", "Effects, transitions"),
    };
}
} // namespace

// Hands out a reference to the one shared table, so callers can keep it without copying the rows.
const std::vector<orl::presets::FactoryPreset>& factoryPresets()
{
    // Built on the first call instead of at load time, so it does not depend on the order in which
    // other files' globals are initialised. The language guarantees a single initialisation even
    // when several threads arrive together, and later calls just return the finished table.
    static const std::vector<orl::presets::FactoryPreset> table = buildTable();
    return table;
}

juce::StringArray presetCategoryOrder()
{
    // The spelling has to equal the category strings in the rows exactly. The first four words are
    // also mode names, but here they are only labels. A row given a new category needs an entry in
    // this list for its place in the order to be defined.
    return { "Breath", "Tide", "Heart", "Stutter", "Rhythmic", "Atmospheric", "Experimental" };
}
} // namespace threnby
