/*
 * Builds the factory preset table and the rules for which parameters a preset covers. Each row of
 * the table goes through one helper that turns its arguments into parameter ids and values, and
 * the finished table is kept for the rest of the program. The hooks carry a predicate over
 * parameter ids and an order of categories. Table and hooks have to agree: the rows set nine
 * parameters and leave out bypass and oversampling, the two ids the predicate turns down for a
 * factory preset, and the rows' category names are spelled as in the order list.
 */
#include "TessardFactoryPresets.h"

#include "TessardParameterTable.h"

namespace tessard
{
// Takes the values by position: after the mode come seven floats in the order drive, texture,
// tone, body, dynamics, mix, output. The compiler can't tell them apart, so two swapped numbers
// still build and simply give another sound. No range is checked or clamped here; a row has to
// stay within its parameters' limits by itself. The texts are stored as given, and {} for one of
// them makes an empty string.
orl::presets::FactoryPreset makeFactoryPreset (const juce::String& name, const juce::String& category, int mode,
                                               float drive, float texture, float tone, float body, float dynamics,
                                               float mix, float outputDb, const juce::String& description,
                                               const juce::String& intendedUse)
{
    orl::presets::FactoryPreset preset;
    preset.name = name;
    preset.category = category;
    preset.description = description;
    preset.intendedUse = intendedUse;
    // Pairs each id with its value, so the order within this list need not follow the argument
    // order. The mode is held as a float like the rest; its choices 0, 1 and 2 convert exactly.
    // Auto gain is not an argument: it is 1.0f, on, in each factory preset, and a preset that
    // needs it off would need a new parameter here. A parameter added to the plug-in has to be
    // added to this list too, or the factory presets will carry no value for it.
    preset.values = {
        { params::mode.id, (float) mode },
        { params::drive.id, drive },
        { params::texture.id, texture },
        { params::tone.id, tone },
        { params::body.id, body },
        { params::dynamics.id, dynamics },
        { params::mix.id, mix },
        { params::output.id, outputDb },
        { params::autogain.id, 1.0f },
    };
    return preset;
}

// Returns the same table on each call. It is a function-local static, so it is built once, on the
// first call, and C++ guarantees that this happens only once even if two threads arrive together.
// That first call allocates strings and vectors, which makes it unfit for the audio thread. The
// reference and the presets in it stay valid until the program's statics are destroyed, and
// callers can't change them.
const std::vector<orl::presets::FactoryPreset>& factoryPresets()
{
    // Knob values are written on a scale up to 100, not the 0 to 1 that the laws in Shapers.h
    // take, so half is 50.0f; the last number is the output in dB. Warm Skin, for example, is mode
    // 0 (warm), drive 35, texture 50, tone 44, body 58, dynamics 40, mix 85 and output 0 dB. A
    // category is not a mode: Fuzz has rows in all three modes. The Parallel rows pair a drive of
    // 85 to 95 with a mix of 25 to 32. Keep the literals in ASCII, which juce::String expects of a
    // plain char pointer.
    static const std::vector<orl::presets::FactoryPreset> table {
        makeFactoryPreset ("Default", {}, 0, 25.0f, 35.0f, 50.0f, 50.0f, 50.0f, 50.0f, 0.0f,
                           {},
                           {}),
        makeFactoryPreset ("Barely Saturated", "Subtle Saturation", 0, 12.0f, 20.0f, 55.0f, 50.0f, 50.0f, 100.0f, 0.0f,
                           "Harmonic density without audible distortion: fully wet, very low drive.",
                           "Anything that sounds too clean"),
        makeFactoryPreset ("Warm Skin", "Warm", 0, 35.0f, 50.0f, 44.0f, 58.0f, 40.0f, 85.0f, 0.0f,
                           "Soft, slightly asymmetric saturation, a touch darker.",
                           "Intimate vocals, clean guitar"),
        makeFactoryPreset ("Velvet Drive", "Warm", 0, 62.0f, 60.0f, 40.0f, 56.0f, 30.0f, 100.0f, -1.0f,
                           "Thick, smooth saturation with gentle levelling.",
                           "Bass, synths, rhythm guitar"),
        makeFactoryPreset ("Dust and Grain", "Grit", 1, 30.0f, 25.0f, 60.0f, 45.0f, 60.0f, 60.0f, 0.0f,
                           "Fine-grained, open overdrive blended in parallel.",
                           "Drums, keys, guitars"),
        makeFactoryPreset ("Midnight Grit", "Grit", 1, 58.0f, 45.0f, 36.0f, 60.0f, 55.0f, 100.0f, -1.0f,
                           "Dark, heavy alternative-rock grit.",
                           "Rhythm guitar, bass"),
        makeFactoryPreset ("Dirty Window", "Grit", 1, 72.0f, 75.0f, 54.0f, 38.0f, 75.0f, 90.0f, 0.0f,
                           "Tight, mid-forward and touch-sensitive.",
                           "Lead guitar, drum room mics"),
        makeFactoryPreset ("Cracked Glass", "Experimental", 2, 40.0f, 30.0f, 64.0f, 45.0f, 60.0f, 65.0f, 0.0f,
                           "Bright, brittle folds, kept partly clean.",
                           "Percussion, synths, sound design"),
        makeFactoryPreset ("Broken Radio", "Experimental", 2, 60.0f, 68.0f, 30.0f, 20.0f, 50.0f, 100.0f, 0.0f,
                           "Thin, dark and sputtering: a failing small speaker.",
                           "Vocals, loops, intros"),
        makeFactoryPreset ("Tessard Signal", "Experimental", 2, 82.0f, 92.0f, 50.0f, 50.0f, 65.0f, 100.0f, -3.0f,
                           "Maximum irregularity: wandering clip points and starved tails.",
                           "Noise textures, transitions"),
        makeFactoryPreset ("Bass Weight", "Bass", 1, 38.0f, 20.0f, 40.0f, 85.0f, 40.0f, 50.0f, 0.0f,
                           "Full low end kept clean underneath, grit on top.",
                           "Electric and synth bass"),
        makeFactoryPreset ("Vocal Edge", "Vocal", 1, 24.0f, 55.0f, 66.0f, 40.0f, 55.0f, 40.0f, 0.0f,
                           "Presence and edge blended in parallel.",
                           "Rock and pop vocals"),
        makeFactoryPreset ("Parallel Destruction", "Parallel", 2, 95.0f, 78.0f, 55.0f, 55.0f, 70.0f, 32.0f, 0.0f,
                           "Smashed signal blended low under the dry track.",
                           "Drum buses, room mics"),
        makeFactoryPreset ("Tape Warmth", "Subtle Saturation", 0, 18.0f, 30.0f, 48.0f, 55.0f, 45.0f, 100.0f, -0.5f,
                           "Gentle, rounded harmonics with a slightly softer top.",
                           "Mix bus, keys, acoustic guitar"),
        makeFactoryPreset ("Console Glue", "Subtle Saturation", 0, 22.0f, 15.0f, 52.0f, 50.0f, 60.0f, 100.0f, 0.0f,
                           "Clean, even saturation that slightly evens out peaks.",
                           "Drum and instrument buses"),
        makeFactoryPreset ("Gentle Harmonics", "Subtle Saturation", 1, 10.0f, 25.0f, 58.0f, 48.0f, 50.0f, 100.0f, -3.0f,
                           "A hint of brighter, odd-order harmonics.",
                           "Dull recordings, synth pads"),
        makeFactoryPreset ("Analog Breath", "Subtle Saturation", 0, 28.0f, 40.0f, 50.0f, 52.0f, 50.0f, 70.0f, 1.0f,
                           "Light saturation blended with the dry signal.",
                           "Vocals, piano"),
        makeFactoryPreset ("Thick Overdrive", "Warm", 0, 70.0f, 55.0f, 45.0f, 62.0f, 40.0f, 100.0f, -1.5f,
                           "Thick, singing overdrive with a full low end.",
                           "Rhythm and lead guitar"),
        makeFactoryPreset ("Tube Bloom", "Warm", 0, 48.0f, 45.0f, 50.0f, 58.0f, 35.0f, 100.0f, -0.5f,
                           "Medium drive that blooms and compresses on hard notes.",
                           "Clean-ish guitar, electric piano"),
        makeFactoryPreset ("Soft Clip Keys", "Warm", 0, 40.0f, 35.0f, 42.0f, 50.0f, 55.0f, 90.0f, 0.5f,
                           "Rounded, slightly dark saturation for keyboards.",
                           "Rhodes, organ, synth keys"),
        makeFactoryPreset ("Alt Rock Crunch", "Grit", 1, 65.0f, 60.0f, 55.0f, 50.0f, 60.0f, 100.0f, -3.5f,
                           "Grainy, open alternative-rock distortion.",
                           "Chords and riffs on guitar"),
        makeFactoryPreset ("Garage Grain", "Grit", 1, 80.0f, 70.0f, 58.0f, 45.0f, 70.0f, 100.0f, -3.5f,
                           "Raw, mid-heavy garage drive.",
                           "Guitar, drums, bass"),
        makeFactoryPreset ("Pebble Road", "Grit", 1, 45.0f, 80.0f, 48.0f, 52.0f, 50.0f, 100.0f, -3.0f,
                           "Moderate drive with a coarse, gravelly texture.",
                           "Synth leads, guitar"),
        makeFactoryPreset ("Woolly Fuzz", "Fuzz", 0, 92.0f, 75.0f, 35.0f, 70.0f, 25.0f, 100.0f, -3.5f,
                           "Thick, dark, soft-edged fuzz.",
                           "Murkwave walls, sustained chords"),
        makeFactoryPreset ("Razor Fuzz", "Fuzz", 1, 95.0f, 85.0f, 68.0f, 40.0f, 30.0f, 100.0f, -3.5f,
                           "Bright, cutting, aggressive fuzz.",
                           "Riffs and leads that must cut"),
        makeFactoryPreset ("Velcro Gate", "Fuzz", 2, 88.0f, 95.0f, 45.0f, 45.0f, 80.0f, 100.0f, -2.5f,
                           "Starved, sputtering fuzz that breaks up as notes decay.",
                           "Garage and noise rock"),
        makeFactoryPreset ("Wall of Fuzz", "Fuzz", 1, 100.0f, 70.0f, 42.0f, 65.0f, 20.0f, 100.0f, -3.5f,
                           "Maximum drive, dense and compressed.",
                           "Doom, murkwave, sustained power chords"),
        makeFactoryPreset ("Sputter Fuzz", "Fuzz", 2, 75.0f, 85.0f, 40.0f, 55.0f, 60.0f, 100.0f, -3.0f,
                           "Uneven, gated fuzz texture.",
                           "Lo-fi guitar, synth bass"),
        makeFactoryPreset ("Sub Safe Drive", "Bass", 0, 45.0f, 30.0f, 45.0f, 90.0f, 45.0f, 45.0f, 0.0f,
                           "Warm drive blended in parallel; the fundamental stays clean.",
                           "Sub and synth bass"),
        makeFactoryPreset ("Growl Bass", "Bass", 1, 60.0f, 50.0f, 50.0f, 80.0f, 50.0f, 55.0f, -2.0f,
                           "Growling upper harmonics on top of a solid low end.",
                           "Rock bass, picked bass"),
        makeFactoryPreset ("Synth Bass Edge", "Bass", 1, 35.0f, 65.0f, 62.0f, 75.0f, 40.0f, 40.0f, -1.5f,
                           "Adds a bright edge so a bass line reads on small speakers.",
                           "Synth bass, 808"),
        makeFactoryPreset ("Radio Voice", "Vocal", 1, 40.0f, 45.0f, 64.0f, 20.0f, 55.0f, 80.0f, -1.0f,
                           "Thin, mid-focused, lightly distorted voice.",
                           "Vocal effects, intros, breakdowns"),
        makeFactoryPreset ("Breathy Saturation", "Vocal", 0, 20.0f, 45.0f, 55.0f, 48.0f, 40.0f, 60.0f, 2.0f,
                           "Soft saturation that brings breath and detail forward.",
                           "Soft lead vocals"),
        makeFactoryPreset ("Shouted Edge", "Vocal", 1, 55.0f, 60.0f, 60.0f, 45.0f, 65.0f, 55.0f, -1.0f,
                           "Aggressive parallel grit for energetic vocals.",
                           "Rock, punk and screamed vocals"),
        makeFactoryPreset ("Parallel Crush", "Parallel", 1, 85.0f, 60.0f, 55.0f, 50.0f, 70.0f, 30.0f, 0.0f,
                           "Heavy grit tucked under the dry signal for density.",
                           "Drums, bass, vocals"),
        makeFactoryPreset ("Drum Smash", "Parallel", 2, 90.0f, 70.0f, 52.0f, 60.0f, 80.0f, 28.0f, 1.0f,
                           "Destroyed, punchy parallel layer.",
                           "Drum bus, room mics"),
        makeFactoryPreset ("Low Blend Fuzz", "Parallel", 0, 95.0f, 80.0f, 40.0f, 65.0f, 30.0f, 25.0f, 1.5f,
                           "Thick fuzz blended low to add sustain without losing attack.",
                           "Clean or crunch guitar"),
        makeFactoryPreset ("Lo-Fi Destruction", "Experimental", 2, 100.0f, 100.0f, 35.0f, 30.0f, 90.0f, 100.0f, -1.0f,
                           "Everything at maximum: torn, gated, dark.",
                           "Sound design, transitions"),
        makeFactoryPreset ("Bitter Static", "Experimental", 2, 70.0f, 90.0f, 72.0f, 35.0f, 40.0f, 100.0f, -1.0f,
                           "Bright, crackling, static-like distortion.",
                           "Noise layers, synths"),
        makeFactoryPreset ("Dying Battery", "Experimental", 2, 85.0f, 98.0f, 28.0f, 60.0f, 95.0f, 100.0f, -4.0f,
                           "A pedal on a flat battery: notes choke and sputter out.",
                           "Guitar, bass, synths"),
    };
    return table;
}

orl::presets::Hooks makeHooks()
{
    orl::presets::Hooks hooks;
    // Captures nothing, so the returned hooks may be copied and outlive this call. Ids are
    // compared exactly, including case. An id that neither test names counts as a preset
    // parameter, so a newly added one is included unless it is excluded here.
    hooks.isPresetParameter = [] (const juce::String& id, bool forFactoryPreset)
    {
        // Comes first and ignores forFactoryPreset: bypass belongs to no preset of either kind.
        if (id == params::bypass.id)
            return false;
        // False only when both conditions hold. Oversampling with forFactoryPreset true gives
        // false, matching the table, whose rows have no oversampling value; with forFactoryPreset
        // false it gives true, so other presets do cover it. Drive gives true in both cases. If
        // the factory rows ever set oversampling, this test has to change with them.
        return ! (forFactoryPreset && id == params::oversampling.id);
    };
    // Contains each category used in the table, with the same spelling and case. The table itself
    // is not grouped, since Bass, Vocal and Parallel rows appear both early and late, so the order
    // of categories is stated only here. A row with a new category needs an entry in this list as
    // well. Default has an empty category and so has no entry.
    hooks.categoryOrder = { "Subtle Saturation", "Warm", "Grit", "Fuzz", "Bass", "Vocal", "Parallel", "Experimental" };
    return hooks;
}
} // namespace tessard
