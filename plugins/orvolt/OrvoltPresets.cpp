/*
 * Supplies the built-in presets and the order of their categories. factoryPresets builds its list
 * on the first call, passing each row of plain numbers and texts through makeFactoryPreset, which
 * pairs every number with its parameter id. presetHooks is separate and shares nothing with the
 * list but the category names, which have to be spelled the same in both places. The numbers are
 * in the units and ranges of the parameter table, so a change of range there has to be checked
 * against the rows here.
 */
#include "OrvoltPresets.h"

#include "OrvoltParameterTable.h"

namespace orvolt
{
// Turns one row of positional arguments into a preset. After the mode come eight floats in a row,
// in the order of the parameter table, and the compiler cannot tell two swapped ones apart:
// exchanging decay and darkness would still build. Nothing is clamped or checked here, so the
// caller must keep each number within its parameter's range, for instance 0.3 to 20 for decay, 0
// to 200 for pre-delay and -18 to 12 for output.
orl::presets::FactoryPreset makeFactoryPreset (const char* name, const char* category, int mode, float size,
                                               float decay, float darkness, float predelay, float diffusion,
                                               float width, float mix, float output, const char* description,
                                               const char* intendedUse)
{
    orl::presets::FactoryPreset preset;
    preset.name = name;
    preset.category = category;
    preset.description = description;
    preset.intendedUse = intendedUse;
    // Pairs by id rather than by position, so reordering the parameter table leaves the presets
    // intact, while a new parameter needs its own argument and entry here. Bypass gets no entry,
    // so a preset says nothing about it. The mode index is stored as a float like the rest: Black
    // Water becomes mode 2, size 80, decay 11, darkness 85, pre-delay 45, diffusion 90, width 150,
    // mix 35 and output -1, and mode 2 selects the Void voicing.
    preset.values = {
        { params::mode.id, (float) mode },
        { params::size.id, size },
        { params::decay.id, decay },
        { params::darkness.id, darkness },
        { params::predelay.id, predelay },
        { params::diffusion.id, diffusion },
        { params::width.id, width },
        { params::mix.id, mix },
        { params::output.id, output },
    };
    return preset;
}

// The first row repeats the defaults of the parameter table by hand (Hall, 55, 5, 65, 25, 75, 125,
// 30, 0), so a default changed there must be changed here too. Some rows sit on the very end of a
// range: The Void and Inside Out use the full 20 s of decay, and Inside Out the full 200 % of
// width, so narrowing those ranges would leave them outside. Category and mode are separate
// choices: Intimate Vocal is filed under Vocal but plays mode 0, the Room voicing.
const std::vector<orl::presets::FactoryPreset>& factoryPresets()
{
    // Columns: name, category, mode (0 Room, 1 Hall, 2 Void), size %, decay s, darkness %,
    // pre-delay ms, diffusion %, width %, mix %, output dB, description, intended use.
    static const std::vector<orl::presets::FactoryPreset> table {
        makeFactoryPreset ("Default", "", 1, 55.0f, 5.0f, 65.0f, 25.0f, 75.0f, 125.0f, 30.0f, 0.0f,
                           "",
                           ""),
        makeFactoryPreset ("Close the Blinds", "Room", 0, 28.0f, 0.9f, 78.0f, 8.0f, 70.0f, 90.0f, 22.0f, 0.0f,
                           "Small, dark and intimate: a short room whose treble disappears quickly.",
                           "Close vocals, acoustic guitar"),
        makeFactoryPreset ("Midnight Hall", "Guitar", 1, 70.0f, 4.2f, 62.0f, 32.0f, 80.0f, 145.0f, 28.0f, 0.0f,
                           "Wide, dark hall with a clear gap before the tail.",
                           "Clean electric guitar"),
        makeFactoryPreset ("Empty Apartment", "Room", 0, 58.0f, 1.6f, 38.0f, 14.0f, 32.0f, 110.0f, 26.0f, 0.0f,
                           "Sparse, reflective room: low diffusion keeps the reflections distinct, brighter walls.",
                           "Drums, percussion, spoken word"),
        makeFactoryPreset ("Skin Deep", "Hall", 1, 42.0f, 2.4f, 72.0f, 12.0f, 95.0f, 120.0f, 24.0f, 0.0f,
                           "Smooth, close ambience: maximum density, short-to-medium warm hall.",
                           "Keys, vocals, mix glue"),
        makeFactoryPreset ("Distant Voice", "Vocal", 1, 62.0f, 3.4f, 82.0f, 70.0f, 85.0f, 115.0f, 30.0f, 0.0f,
                           "Vocal pushed back: long pre-delay keeps the words clear, very soft top end.",
                           "Lead vocals in sparse arrangements"),
        makeFactoryPreset ("Black Water", "Void", 2, 80.0f, 11.0f, 85.0f, 45.0f, 90.0f, 150.0f, 35.0f, -1.0f,
                           "Long, dark, slowly evolving tail.",
                           "Ambient guitar, drones, pads"),
        makeFactoryPreset ("Last Light", "Hall", 1, 48.0f, 2.0f, 68.0f, 22.0f, 78.0f, 110.0f, 16.0f, 0.0f,
                           "Restrained: modest size and level, sits behind a mix without washing it out.",
                           "Whole mixes, busy arrangements"),
        makeFactoryPreset ("The Void", "Void", 2, 100.0f, 20.0f, 75.0f, 80.0f, 100.0f, 180.0f, 45.0f, -2.0f,
                           "Everything open: the longest, widest space, still stable and dark.",
                           "Transitions, swells, sound design"),
        makeFactoryPreset ("Small Studio", "Room", 0, 22.0f, 0.5f, 55.0f, 4.0f, 65.0f, 80.0f, 18.0f, 0.0f,
                           "A tight, natural live room: adds space without an audible tail.",
                           "Drums, percussion, dry vocals"),
        makeFactoryPreset ("Wooden Floor", "Room", 0, 40.0f, 0.8f, 45.0f, 10.0f, 55.0f, 100.0f, 20.0f, 0.0f,
                           "Medium room with a slightly brighter, woody reflection pattern.",
                           "Acoustic guitar, piano"),
        makeFactoryPreset ("Basement", "Room", 0, 35.0f, 1.1f, 85.0f, 6.0f, 80.0f, 95.0f, 24.0f, 0.0f,
                           "Low ceiling, dark walls: thick and muffled.",
                           "Bass-heavy loops, lo-fi drums"),
        makeFactoryPreset ("Tiled Kitchen", "Room", 0, 30.0f, 1.3f, 25.0f, 3.0f, 30.0f, 110.0f, 18.0f, 0.0f,
                           "Hard, bright surfaces with audible individual reflections.",
                           "Snare, claps, percussive guitar"),
        makeFactoryPreset ("Concert Hall", "Hall", 1, 75.0f, 2.8f, 55.0f, 28.0f, 85.0f, 130.0f, 22.0f, 0.0f,
                           "Balanced, natural hall with a clear onset.",
                           "Orchestral parts, piano, strings"),
        makeFactoryPreset ("Chapel", "Hall", 1, 60.0f, 3.8f, 60.0f, 35.0f, 75.0f, 120.0f, 26.0f, 0.0f,
                           "Stone chapel: medium size, long and slightly sparse decay.",
                           "Choir, organ, solo voice"),
        makeFactoryPreset ("Velvet Theatre", "Hall", 1, 55.0f, 1.8f, 75.0f, 18.0f, 90.0f, 115.0f, 20.0f, 0.0f,
                           "Short, plush hall with soft walls.",
                           "Vocals and keys that need warmth, not length"),
        makeFactoryPreset ("Winter Hall", "Hall", 1, 85.0f, 6.5f, 70.0f, 40.0f, 90.0f, 160.0f, 28.0f, -0.5f,
                           "Large, cold hall with a long, dark tail.",
                           "Pads, strings, slow ballads"),
        makeFactoryPreset ("Endless Night", "Void", 2, 95.0f, 16.0f, 88.0f, 60.0f, 100.0f, 170.0f, 38.0f, -0.5f,
                           "Very long, very dark wash that keeps evolving.",
                           "Drones, ambient beds"),
        makeFactoryPreset ("Static Ocean", "Void", 2, 70.0f, 8.0f, 60.0f, 30.0f, 70.0f, 150.0f, 32.0f, -1.0f,
                           "Medium-large void with some grain left in the diffusion.",
                           "Textural guitar, field recordings"),
        makeFactoryPreset ("Frozen Lake", "Void", 2, 85.0f, 13.0f, 45.0f, 50.0f, 95.0f, 180.0f, 33.0f, -0.5f,
                           "The brightest void: long, glassy, and very wide.",
                           "Bells, plucks, shimmering pads"),
        makeFactoryPreset ("Intimate Vocal", "Vocal", 0, 32.0f, 1.0f, 70.0f, 22.0f, 85.0f, 100.0f, 16.0f, 0.0f,
                           "Short, smooth room with enough pre-delay to keep the voice upfront.",
                           "Close-miked lead vocals"),
        makeFactoryPreset ("Ballad Hall", "Vocal", 1, 60.0f, 2.6f, 72.0f, 55.0f, 85.0f, 120.0f, 22.0f, 0.0f,
                           "Warm hall that blooms after each phrase.",
                           "Slow ballads, sustained notes"),
        makeFactoryPreset ("Choir Loft", "Vocal", 1, 72.0f, 4.5f, 66.0f, 40.0f, 90.0f, 135.0f, 26.0f, 0.0f,
                           "Large, enveloping space for stacked voices.",
                           "Backing vocals, choirs, harmonies"),
        makeFactoryPreset ("Clean Amp Room", "Guitar", 0, 45.0f, 1.2f, 60.0f, 12.0f, 60.0f, 115.0f, 20.0f, 0.0f,
                           "The sound of the amp in a real room.",
                           "Clean and crunch guitar, before delay"),
        makeFactoryPreset ("Dream Guitar", "Guitar", 1, 78.0f, 5.5f, 64.0f, 45.0f, 90.0f, 165.0f, 34.0f, -0.5f,
                           "Wide, lush hall that blurs chords together.",
                           "Dream-pop and murkwave guitar"),
        makeFactoryPreset ("Murkwave Wall", "Guitar", 2, 90.0f, 9.0f, 70.0f, 25.0f, 100.0f, 190.0f, 45.0f, -1.0f,
                           "Dense, wide, very wet: the guitar becomes a wall.",
                           "Fuzz and distorted guitar walls"),
        makeFactoryPreset ("Distant Thunder", "Cinematic", 2, 100.0f, 18.0f, 92.0f, 120.0f, 95.0f, 160.0f, 35.0f, 0.0f,
                           "Huge, very dark space with a long gap before the tail rolls in.",
                           "Hits, low drums, trailer effects"),
        makeFactoryPreset ("Cathedral Dusk", "Cinematic", 1, 100.0f, 9.0f, 68.0f, 70.0f, 95.0f, 175.0f, 32.0f, -1.0f,
                           "The largest hall: majestic and slow.",
                           "Choirs, organ, orchestral swells"),
        makeFactoryPreset ("Opening Titles", "Cinematic", 1, 88.0f, 7.0f, 58.0f, 90.0f, 88.0f, 170.0f, 30.0f, -1.0f,
                           "Big, open and clear, with long pre-delay for definition.",
                           "Piano themes, solo instruments"),
        makeFactoryPreset ("Metal Box", "Experimental", 0, 15.0f, 2.5f, 10.0f, 0.0f, 15.0f, 60.0f, 30.0f, -1.0f,
                           "A tiny, bright, sparse space that rings far too long: metallic.",
                           "Percussion, sound design"),
        makeFactoryPreset ("Narrow Tunnel", "Experimental", 0, 65.0f, 4.0f, 50.0f, 0.0f, 20.0f, 30.0f, 28.0f, 0.0f,
                           "Long, narrow and grainy, almost mono.",
                           "Industrial textures, voices"),
        makeFactoryPreset ("Inside Out", "Experimental", 2, 60.0f, 20.0f, 30.0f, 0.0f, 50.0f, 200.0f, 60.0f, -1.0f,
                           "Maximum decay, wide and mostly wet: the source turns into its own reverb.",
                           "Freeze-like pads, transitions"),

    };
    // The table is a function-local static, built once even if several threads make the first call
    // together. That call allocates the vector and its contents; later ones only return the
    // reference. As the vector is const and lives until the program exits, references to its
    // presets stay valid as long.
    return table;
}

// Sets the category order alone and leaves the other members of Hooks as its own construction made
// them. Each call returns a new object, so a caller may change its copy freely.
orl::presets::Hooks presetHooks()
{
    orl::presets::Hooks hooks;
    // Each name must match the category text in the preset rows letter for letter, and a category
    // added to a row needs a place here as well. The order cannot be read off the table, where
    // Guitar already turns up in the third row, before Hall and Void. The first three names are
    // also the mode names, and the rows filed under them use that mode; the other four group
    // presets by use and may mix modes, as Guitar does with all three.
    hooks.categoryOrder = { "Room", "Hall", "Void", "Vocal", "Guitar", "Cinematic", "Experimental" };
    return hooks;
}
} // namespace orvolt
