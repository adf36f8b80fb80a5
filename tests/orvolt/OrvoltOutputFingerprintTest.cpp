// The processor's output over every factory preset in every voicing, compared bit for bit with
// fingerprints recorded before the engine's inner loops were reorganised: those changes must
// not move a single sample. Set CORVANE_PRINT_FINGERPRINTS=1 to print the table afresh.

#include "OrvoltPresets.h"
#include "OrvoltProcessor.h"
#include "support/NoiseBuffer.h"
#include "support/OutputFingerprint.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace orvolt;

namespace
{
// Preset row r in voicing v is entry 3 r + v.
constexpr corvane::test::RecordedOutput recorded[] = {
    { 0x44446d6d4b138a66ull, 12418.823967439122 },
    { 0x7d4df4dd93bd767bull, 12319.497487954955 },
    { 0xe7b5a895640de5c5ull, 12356.045351154977 },
    { 0xab331aa970473f8bull, 12573.256343378382 },
    { 0xd5e27235eaab3ee6ull, 12479.404182503118 },
    { 0x643436504b6813b1ull, 12653.492513607727 },
    { 0x9a81f043e2811429ull, 12841.715313763141 },
    { 0x38cecf42cbbcfe16ull, 12690.066468386854 },
    { 0x433f5845e61a9396ull, 12845.11659468098 },
    { 0x6a00a4616cd8c4e0ull, 12624.073290360568 },
    { 0x6f0f9ec9f04ca7deull, 12510.200477957045 },
    { 0xd44b44ca07247ebbull, 12600.723181633753 },
    { 0x723932068e6c5dd1ull, 12471.965402640963 },
    { 0x367690e744b9a8a6ull, 12374.98909244885 },
    { 0x385ca1c4bb550604ull, 12555.189160745593 },
    { 0x402a4279fc1c094bull, 10927.091113115557 },
    { 0x36e4d4ea06babb6eull, 10767.350265764624 },
    { 0x02e651dba3d1d93bull, 10960.904648744525 },
    { 0xdb9e5f95315b71abull, 11436.25522138278 },
    { 0x54b59b7be36b9297ull, 11379.996167007286 },
    { 0xeab251fb6a95bec1ull, 11417.069264612086 },
    { 0xdc391d279fe0c548ull, 9756.7311483757858 },
    { 0x3e6760e09cb7058dull, 9635.5880892873156 },
    { 0xbaf9c8d0b3b63d9eull, 9972.7307963793064 },
    { 0xde14267d043a7da1ull, 10877.574944972032 },
    { 0x8234876e86d4221full, 10760.07758691786 },
    { 0x1e2b2dfce3491a4eull, 10801.931314345324 },
    { 0xcbb91000934825fcull, 12353.182283267495 },
    { 0x462875b03f395773ull, 12262.32575737448 },
    { 0x0e8859dece2a3addull, 12386.414769650617 },
    { 0xeb2c893b734a8708ull, 12382.912756569709 },
    { 0xf93a92b16ea41f1eull, 12299.139667599051 },
    { 0xe753c702cf53cc62ull, 12412.178274503058 },
    { 0x60c730e4b4ebac3bull, 12461.06999767987 },
    { 0x6ce1f94a51d127f6ull, 12360.467121835169 },
    { 0xac3fd3f0295b316full, 12438.070147759541 },
    { 0xbdb536847feaf7e3ull, 12497.24760554304 },
    { 0x35a5d6bd1cf8d591ull, 12457.67131134129 },
    { 0x20a74c25d504fd80ull, 12604.391520394163 },
    { 0x8a4a8d5482f91e95ull, 12664.500334841085 },
    { 0x3fe17d6c9717c44eull, 12549.34616801771 },
    { 0x3851e05e65ae319eull, 12729.868639445853 },
    { 0xbbb3970d7f088847ull, 12426.511910823907 },
    { 0xcec4f9cca1af5281ull, 12329.345357603883 },
    { 0xd02d2d485ef54b93ull, 12417.384232119433 },
    { 0x64fcbbafd39cc4f4ull, 11583.291972463237 },
    { 0x6140ac7cd253a716ull, 11488.234086974469 },
    { 0x1f63bc8933dd9059ull, 11658.570356579909 },
    { 0x067782e79e201197ull, 11383.444537443442 },
    { 0x1ed7e2b6dd68a722ull, 11258.185869180892 },
    { 0xef67d42d02512c05ull, 11500.488507019492 },
    { 0x2995873810dc5b7full, 10685.701157915428 },
    { 0x64cf90b644c552adull, 10560.947309167454 },
    { 0xa1a8a94c1ed96edeull, 10716.894473109003 },
    { 0x4fbe04ba2f465865ull, 11314.914570343433 },
    { 0xeb89591e0c5a7dfdull, 11229.840548167236 },
    { 0x269c91831394ede9ull, 11435.157592322035 },
    { 0x235833b72f2ef928ull, 11990.421599634174 },
    { 0x31aad3b6be637f05ull, 11888.342878888248 },
    { 0x80bc62aa1b141440ull, 11870.955613541695 },
    { 0x52e185e96d94f38full, 12345.09382647291 },
    { 0xb835a2296687b755ull, 12255.121110752516 },
    { 0x9e3bfdd2ced9edafull, 12392.471128520658 },
    { 0x222c2d898bfef9a7ull, 12465.78722717856 },
    { 0x825eef9102b9e0c0ull, 12363.782171840105 },
    { 0x377d3437bed0d786ull, 12514.539520097445 },
    { 0xa50579351a9f194full, 12385.055628704582 },
    { 0x540925f04feb51cdull, 12303.393721341499 },
    { 0x10a63139d667f883ull, 12364.216482634278 },
    { 0x0388e4739a7abcd1ull, 11930.525463935686 },
    { 0xae271f16940ad8f6ull, 11821.891619204349 },
    { 0xec8204c760573269ull, 12058.540986315164 },
    { 0xfd46e1d988a0714aull, 11181.684608266518 },
    { 0x9a9d5a5729236728ull, 11002.826641298125 },
    { 0xf06f7a90f9e57034ull, 11328.804766841007 },
    { 0xb3a3b1cc7c8eac69ull, 12071.264740413249 },
    { 0xde8b4e07050dfbcfull, 11906.903116119593 },
    { 0x01cd64b2fecdcb26ull, 12075.318459338328 },
    { 0x812cb671c69db518ull, 11034.887563010103 },
    { 0x34afbd0c6b6a51c9ull, 10921.851289515544 },
    { 0xee4e7a364f0811a6ull, 11045.380557992121 },
    { 0xd841189462d62d68ull, 10250.660616798858 },
    { 0x4e59ccb082d93e09ull, 10121.568524382554 },
    { 0x232cca33594aba91ull, 10269.923272278689 },
    { 0x136559ca92ec53bbull, 10268.699242144681 },
    { 0x9083e398e33ea01bull, 10242.696100178098 },
    { 0x12237b5d363e8f1eull, 10316.914134251721 },
    { 0x75eb68519464faeaull, 11832.920252078358 },
    { 0x663b3bf1ecdcf91full, 11765.054313323562 },
    { 0x719a9c60b4983dd0ull, 11904.054396524763 },
    { 0x9f75b735ad8f67b5ull, 9934.749527691245 },
    { 0x575c168a716f2dfeull, 9914.9698884002719 },
    { 0x3c39a2d44f50fa9dull, 10481.640532866462 },
    { 0x199c4b8ccce5d64full, 11508.402566678593 },
    { 0x76dfe049f019e8ccull, 11203.674523564949 },
    { 0x15f715a2f5d5402dull, 11321.270936291805 },
};

// At the 48 kHz set in fingerprint() these lengths are half a second and one second, or 48 and 96
// whole blocks of 500. They shape the output as much as the engine does, so changing any of the
// three constants changes the hashes and calls for a freshly recorded table.
constexpr int settleSamples = 24000;   // the preset in the chosen voicing
constexpr int changeSamples = 48000;   // then the next preset in the next voicing: ramps and a tank switch
constexpr int blockSize = 500;         // not a multiple of the sub-block, so short sub-blocks run too

// The callback swaps the preset's own "mode" for the requested voicing and returns every other
// value as it stands. That is how one row yields three entries: row 8, whose own mode is 2, also
// runs in voicings 0 and 1.
void applyPreset (OrvoltProcessor& processor, const orl::presets::FactoryPreset& preset, int voicing)
{
    corvane::test::applyPresetValues (processor.apvts, preset, [voicing] (const juce::String& id, float value)
                                      { return id == "mode" ? (float) voicing : value; });
}

// Plays seeded noise through the processor and adds the result to the caller's hash. Nothing is
// prepared or reset here, so a second call carries on from the state that the first one left in
// the engine.
void run (OrvoltProcessor& processor, int numSamples, juce::int64 seed, corvane::test::OutputFingerprint& hash)
{
    // The seed fixes the noise, so a rerun feeds the engine the same samples; without that a
    // bit-for-bit comparison would mean nothing.
    auto input = corvane::test::noiseBuffer (2, numSamples, seed, 0.5f);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        // Both lengths in use divide evenly by 500, so the minimum matters only if a length is
        // changed to one that does not. The last block is then shorter instead of running past the
        // buffer.
        const auto n = std::min (blockSize, numSamples - start);
        // The view refers to the memory of input and copies nothing, so processBlock overwrites
        // the noise with the output block by block.
        juce::AudioBuffer<float> view (input.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (view, midi);
    }
    // This has to come after the loop: by now input holds the processed signal, whereas before the
    // loop it would be the bare noise that gets hashed.
    hash.add (input);
}

// Computes one table entry from a preset row and a voicing from 0 to 2. Each call builds its own
// processor, so an entry does not depend on which ones ran before it and can be recomputed alone.
corvane::test::OutputFingerprint fingerprint (int row, int voicing)
{
    const auto& table = factoryPresets();
    OrvoltProcessor processor;
    // The preset is in place before prepareToPlay, so the engine is prepared with these values
    // already set. The order belongs to what was recorded.
    applyPreset (processor, table[(size_t) row], voicing);
    processor.prepareToPlay (48000.0, blockSize);

    // One hash spans both runs, 72000 samples per channel, so a deviation in either the settled
    // part or the change shows up in the same entry.
    corvane::test::OutputFingerprint hash;
    // The seed depends on the row and not on the voicing, so the three voicings of a preset hear
    // the same noise. With 32 rows the seeds run from 1000 to 1031 here and from 2000 to 2031
    // below, without overlap.
    run (processor, settleSamples, 1000 + row, hash);
    // Both steps wrap round. Row 31 in voicing 2, the last entry, moves on to row (31 + 1) % 32 =
    // 0 in voicing (2 + 1) % 3 = 0. There is no prepareToPlay in between, so the change reaches an
    // engine that is already running.
    applyPreset (processor, table[(size_t) (row + 1) % table.size()], (voicing + 1) % 3);
    run (processor, changeSamples, 2000 + row, hash);
    return hash;
}
} // namespace

// Walks the entries in table order. Entry 26, for example, is row 26 / 3 = 8 in voicing 26 % 3 =
// 2. The first callback computes a fingerprint, the second compares it with the recorded one, and
// the third prints it in the form of a table row, ready to paste.
TEST (OrvoltOutputFingerprint, EveryPresetInEveryVoicingMatchesTheRecordedOutput)
{
    corvane::test::TempHome home;
    const auto rows = factoryPresets().size();
    corvane::test::checkOrPrintTable (
        rows * 3, recorded, [] (size_t i)
        { return fingerprint ((int) i / 3, (int) i % 3); },
        [] (size_t i, const corvane::test::OutputFingerprint& actual, const corvane::test::RecordedOutput& expected)
        {
            // The hash alone decides. The energies only go into the message, where two close
            // figures hint at a small deviation and two distant ones at an audible change.
            EXPECT_EQ (actual.hash, expected.hash) << factoryPresets()[i / 3].name << " in voicing " << i % 3
                                                   << ": energy " << actual.energy << ", recorded " << expected.energy;
        },
        [] (size_t, const corvane::test::OutputFingerprint& actual)
        { std::printf ("    { %s },\n", corvane::test::rowFields (actual).c_str()); });
}
