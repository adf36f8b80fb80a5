// The processor's output over every factory preset against fingerprints recorded once: a guard
// that reworking the engine's or the processor's code leaves their arithmetic bit for bit as it
// was. Set CORVANE_PRINT_FINGERPRINTS=1 to print the table anew.
#include "WendalParameterTable.h"
#include "WendalPresets.h"
#include "WendalProcessor.h"
#include "support/NoiseBuffer.h"
#include "support/OutputFingerprint.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace wendal;

namespace
{
// Recorded from the code as it stood before its editor's pictures moved onto the snapshot.
const corvane::test::RecordedFingerprint recorded[] = {
    { "Default", 0x4656c17407fadfffull, 3542.2599134699021 },
    { "Barely There", 0x3544758ccd49c17bull, 4556.8207809085397 },
    { "Warm Air", 0x9cb208465da6def2ull, 4110.0610928717988 },
    { "Still Breathing", 0xcee1951db2b5ee23ull, 4031.7463392844884 },
    { "Soft Focus", 0xfec5f6c56ce6d69full, 3782.704972727689 },
    { "Close The Blinds", 0xafa3cbf9e42f1b4bull, 3866.0206303948498 },
    { "Amber Rain", 0x34f65471691c439eull, 3539.091253509413 },
    { "Nocturnal", 0x8a8eee444ce3b55bull, 3599.6629093801848 },
    { "Ghost in the Room", 0x5435fbbfde612d45ull, 3179.8569970243589 },
    { "Old Photograph", 0x104553da42f9af3cull, 3418.8436477005444 },
    { "Worn Cassette", 0x44897afbf1aa5437ull, 2983.8069553809692 },
    { "Dusty Chorus", 0x6603420b28ccf33cull, 3450.6364875075706 },
    { "Broken Carousel", 0xfc66dc2a1e0801caull, 3241.274296964255 },
    { "Underwater", 0x86d1af4727130d7eull, 3079.1223498219651 },
    { "Vertigo", 0xc7ca9c47bcfbed43ull, 3417.033934476427 },
    { "Out of Phase", 0xf2f86df2c4e306caull, 3543.7103297642252 },
    { "Wendaling Apart", 0x906644bee215c2d8ull, 3161.9920056846149 },
    { "Warm Blanket", 0x9cc015dce88b5246ull, 3688.5009159222309 },
    { "Velvet Strings", 0xb98dd532623578d4ull, 3875.2707783001842 },
    { "Honey Tape", 0xd85b35be29a1ea88ull, 4116.6790008562266 },
    { "Ember Glow", 0xef45b44b935e585cull, 3798.9805629253533 },
    { "Fireside", 0x486ad017d9312010ull, 4426.242476645094 },
    { "Wide Open", 0xd5e60b148032cae3ull, 3871.1139499564424 },
    { "Stereo Halo", 0x26b9b1db1aed2131ull, 3699.7341168332296 },
    { "Panorama", 0x1d49f6892d0dba68ull, 3683.9739757894922 },
    { "Twin Horizons", 0xabdd8c7524505ec5ull, 3548.5522227613383 },
    { "Spread Thin", 0x82a59eacc460f6bdull, 3684.1327421508431 },
    { "Vocal Sheen", 0x2e2c588b373b3c36ull, 3968.557617241664 },
    { "Slow Tide", 0x94c9edea86d91e9bull, 3456.1334206797737 },
    { "Weightless", 0x6343efc1f44207c7ull, 2908.0473614204075 },
    { "Leslie Memory", 0x1dc8731380db624cull, 3430.3966069034468 },
    { "Seasick", 0x24908b7d230cff5bull, 2975.8153024032581 },
};

/** One second at 44.1 kHz in blocks of 500; half-way the depth moves to 80 %, and bypass holds
    for the last eighth. */
corvane::test::OutputFingerprint run (const orl::presets::FactoryPreset& preset)
{
    corvane::test::TempHome home;
    WendalProcessor processor;
    corvane::test::applyFactoryPreset (processor, preset);

    constexpr int length = 44100, blockSize = 500;
    processor.prepareToPlay (44100.0, blockSize);
    auto audio = corvane::test::noiseBuffer (2, length, 13, 0.5f);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        if (start == 22000)
            processor.apvts.getParameter (params::depth.id)->setValueNotifyingHost (0.8f);
        if (start == 38500)
            processor.apvts.getParameter (params::bypass.id)->setValueNotifyingHost (1.0f);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (blockSize, length - start));
        processor.processBlock (block, midi);
    }

    return corvane::test::OutputFingerprint::of (audio);
}
} // namespace

TEST (WendalOutput, bitIdenticalOverEveryFactoryPreset)
{
    corvane::test::expectRecordedFingerprints (factoryPresets(), recorded, run);
}
