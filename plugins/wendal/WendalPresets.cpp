/*
 * Holds Wendal's factory presets as one table of rows in real units, along with the order in which
 * the preset categories are listed. Each row passes through makeFactoryPreset, which pairs its
 * numbers with the parameter IDs from the parameter table, so the IDs are not spelled out again
 * here. The finished list is built once and then shared by reference. The category names in the
 * rows and in presetHooks are separate strings and have to match exactly.
 */
#include "WendalPresets.h"

#include "WendalParameterTable.h"

namespace wendal
{
// The four numbers are plain floats side by side, so the compiler accepts them in the wrong order;
// a row must give rate, depth, mix, output. "Warm Air" passes 0.4, 35, 35, 0, which means 0.4 Hz,
// 35 % depth, 35 % mix and 0 dB. Depth and mix are percentages here, not the 0 to 1 fractions the
// engine's snapshot uses.
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category,
                                               float rateHz, float depthPercent, float mixPercent, float outputDb,
                                               const juce::String& description, const juce::String& intendedUse)
{
    // The members are filled by position: both texts come before the values, although they are the
    // last arguments of this function. All four are strings, so a swap would compile. The empty
    // braces leave the value list to be filled next.
    orl::presets::FactoryPreset preset { name, category, description, intendedUse, {} };
    // Each value is stored with its parameter's ID, so the meaning of an entry does not depend on
    // its place in the list. Bypass has no entry: a preset describes a sound and says nothing
    // about whether the plug-in is switched off. A new parameter that presets should set needs an
    // argument above and an entry here.
    preset.values = {
        { params::rate.id, rateHz },
        { params::depth.id, depthPercent },
        { params::mix.id, mixPercent },
        { params::output.id, outputDb },
    };
    return preset;
}

// The table is a function-local static, so it is built on the first call, with thread-safe
// initialisation, and lives until the program ends. That first call allocates many strings, so it
// does not belong on the audio thread. Inserting or moving a row shifts the program number of
// those after it; adding at the end leaves the existing numbers alone. The "Default" row repeats
// the parameter table's defaults as literals (0.5 Hz, 30 %, 50 %, 0 dB), so a changed default has
// to be changed in both places.
const std::vector<orl::presets::FactoryPreset>& factoryPresets()
{
    // Not sorted by category: the last five rows join earlier groups, and the row order is
    // the host's program order.
    static const std::vector<orl::presets::FactoryPreset> table {
        makeFactoryPreset ("Default", "", 0.5f, 30.0f, 50.0f, 0.0f, "", ""), // the parameter defaults
        makeFactoryPreset ("Barely There", "Subtle", 0.25f, 12.0f, 22.0f, -0.5f,
                           "Two cents of movement under a mostly dry signal: life without audible chorus.",
                           "Mix bus, keys, anything that feels static"),
        makeFactoryPreset ("Warm Air", "Subtle", 0.4f, 35.0f, 35.0f, 0.0f,
                           "Gentle widening with a soft, slow shimmer.",
                           "Clean electric and acoustic guitar"),
        makeFactoryPreset ("Still Breathing", "Subtle", 0.12f, 55.0f, 30.0f, -0.5f,
                           "Very slow, deep but quiet movement; the image breathes over several seconds.",
                           "Sustained pads and held chords"),
        makeFactoryPreset ("Soft Focus", "Subtle", 0.8f, 20.0f, 42.0f, 0.0f,
                           "Delicate detune that softens hard edges.",
                           "Vocals and bright synths"),
        makeFactoryPreset ("Close The Blinds", "Atmospheric", 0.18f, 45.0f, 40.0f, 0.0f,
                           "Slow, enclosed movement with a hint of unease.",
                           "Dark pads and ambient guitar"),
        makeFactoryPreset ("Amber Rain", "Atmospheric", 0.6f, 50.0f, 50.0f, 0.0f,
                           "Dreamy, rounded chorus at full intensity.",
                           "Dream-pop guitar chords"),
        makeFactoryPreset ("Nocturnal", "Atmospheric", 0.22f, 85.0f, 48.0f, 0.0f,
                           "Wide and deep slow chorus that fills the stereo field.",
                           "Synth pads, ambient textures"),
        makeFactoryPreset ("Ghost in the Room", "Atmospheric", 0.35f, 70.0f, 65.0f, -0.5f,
                           "Wetter and slightly unsteady, like a second player a little out of time.",
                           "Sparse arpeggios, piano"),
        makeFactoryPreset ("Old Photograph", "Vintage", 0.7f, 40.0f, 60.0f, 0.0f,
                           "Faded chorus with a gentle pitch wobble.",
                           "Electric piano, clean guitar"),
        makeFactoryPreset ("Worn Cassette", "Vintage", 1.6f, 22.0f, 100.0f, -3.0f,
                           "Pure vibrato: the wow of a tired tape transport.",
                           "Lo-fi keys, vocals, loops"),
        makeFactoryPreset ("Dusty Chorus", "Vintage", 1.1f, 45.0f, 55.0f, 0.0f,
                           "Classic, clearly audible chorus.",
                           "Clean electric rhythm guitar"),
        makeFactoryPreset ("Broken Carousel", "Vintage", 0.3f, 100.0f, 70.0f, -0.5f,
                           "Slow, deep detune that drifts noticeably out of tune.",
                           "Music-box lines, toy pianos"),
        makeFactoryPreset ("Underwater", "Experimental", 1.8f, 55.0f, 75.0f, -1.0f,
                           "Deep warble, half a semitone of movement.",
                           "Sound design, breakdowns"),
        makeFactoryPreset ("Vertigo", "Experimental", 3.2f, 30.0f, 60.0f, 0.0f,
                           "Fast moving detune that disorients.",
                           "Leads and effects"),
        makeFactoryPreset ("Out of Phase", "Experimental", 0.45f, 100.0f, 50.0f, 0.0f,
                           "Full left/right sweep at maximum depth.",
                           "Stereo widening of mono sources"),
        makeFactoryPreset ("Wendaling Apart", "Experimental", 0.8f, 100.0f, 65.0f, -0.5f,
                           "Maximum drift: the two sides pull apart in pitch.",
                           "Extreme pads, transitions"),
        makeFactoryPreset ("Warm Blanket", "Warm", 0.35f, 40.0f, 45.0f, 0.0f,
                           "Soft, thick chorus that rounds off a bright source.",
                           "Clean electric guitar, single-coil pickups"),
        makeFactoryPreset ("Velvet Strings", "Warm", 0.55f, 45.0f, 40.0f, 0.0f,
                           "Smooth ensemble effect with gentle motion.",
                           "Strummed acoustic or clean electric chords"),
        makeFactoryPreset ("Honey Tape", "Warm", 1.2f, 15.0f, 35.0f, 0.0f,
                           "Light, slightly quicker shimmer with a warm tape feel.",
                           "Rhodes, Wurlitzer, organ"),
        makeFactoryPreset ("Ember Glow", "Warm", 0.28f, 60.0f, 42.0f, 0.0f,
                           "Slow, deep and warm; fills the space between chords.",
                           "Synth pads, string pads"),
        makeFactoryPreset ("Fireside", "Warm", 0.65f, 28.0f, 30.0f, 0.0f,
                           "Discreet chorus that keeps the attack intact.",
                           "Fingerpicked acoustic guitar"),
        makeFactoryPreset ("Wide Open", "Wide", 0.2f, 90.0f, 40.0f, 0.0f,
                           "Slow, deep stereo spread with little audible pitch movement.",
                           "Widening mono guitars and synths"),
        makeFactoryPreset ("Stereo Halo", "Wide", 0.15f, 75.0f, 35.0f, -0.6f,
                           "A quiet halo of width around the source.",
                           "Lead and backing vocals"),
        makeFactoryPreset ("Panorama", "Wide", 0.3f, 100.0f, 45.0f, 0.0f,
                           "Full-depth, moderately slow sweep across the stereo field.",
                           "Pads, ambient guitar layers"),
        makeFactoryPreset ("Twin Horizons", "Wide", 0.5f, 70.0f, 50.0f, 0.0f,
                           "Double-tracked feel: two slightly different takes left and right.",
                           "Rhythm guitar, synth stabs"),
        makeFactoryPreset ("Spread Thin", "Wide", 0.1f, 100.0f, 30.0f, -1.0f,
                           "Barely moving pitch, maximum stereo spread at the slowest rate.",
                           "Mix bus width, sparse arrangements"),
        makeFactoryPreset ("Vocal Sheen", "Subtle", 0.45f, 15.0f, 25.0f, -1.0f,
                           "A faint shimmer that adds air without sounding like chorus.",
                           "Lead vocals, spoken word"),
        makeFactoryPreset ("Slow Tide", "Atmospheric", 0.08f, 100.0f, 55.0f, 0.0f,
                           "The slowest, deepest sweep: a cycle every twelve seconds.",
                           "Long evolving pads and drones"),
        makeFactoryPreset ("Weightless", "Atmospheric", 0.12f, 80.0f, 60.0f, -1.0f,
                           "Floating, slightly wet movement that never settles.",
                           "Ambient textures, reversed sounds"),
        makeFactoryPreset ("Leslie Memory", "Vintage", 5.5f, 8.0f, 60.0f, 0.0f,
                           "Fast, shallow shimmer reminiscent of a rotating speaker.",
                           "Organ, electric piano"),
        makeFactoryPreset ("Seasick", "Experimental", 6.5f, 16.0f, 100.0f, -3.0f,
                           "Fast, deep vibrato: more than half a semitone of wobble.",
                           "Sound design, lo-fi effects"),
    };
    // Callers may keep this reference, since the static list is neither rebuilt nor altered after
    // its construction.
    return table;
}

// Only the category order is set; the other hooks, if the type has any, keep their initial state.
orl::presets::Hooks presetHooks()
{
    orl::presets::Hooks hooks;
    // This order is independent of the table's: "Warm" is second here, although its rows come
    // after the first "Experimental" ones. The six names cover each category used in the table
    // except the empty one of "Default". A new category has to be added here as well, spelled
    // exactly as in its rows.
    hooks.categoryOrder = { "Subtle", "Warm", "Vintage", "Atmospheric", "Wide", "Experimental" };
    return hooks;
}
} // namespace wendal
