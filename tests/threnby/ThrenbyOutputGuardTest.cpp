// The processor's output over every factory preset, each preset run through all four modes,
// against fingerprints recorded once: a guard that reworking the engine's code leaves its
// arithmetic bit for bit as it was. Set CORVANE_PRINT_FINGERPRINTS=1 to print the table anew.
#include "ThrenbyParameterTable.h"
#include "ThrenbyPresets.h"
#include "ThrenbyProcessor.h"
#include "support/NoiseBuffer.h"
#include "support/OutputFingerprint.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <limits>

using namespace threnby;

namespace
{
// Recorded from the engine as it stood before its chunk processing was split into stages.
const corvane::test::RecordedFingerprint recorded[] = {
    { "Default", 0x35149f22b4a25d64ull, 4897.1260343441299 },
    { "Slow Breathing", 0x792ee84865a348fdull, 6722.1040453056476 },
    { "Soft Current", 0xb0299ab19ea730c7ull, 8108.6335352076103 },
    { "Night Air", 0x889f76547cc20168ull, 6888.1729891912537 },
    { "Almost Still", 0x01fba993ab4f9832ull, 7611.3670540361491 },
    { "Midnight Threnby", 0x73446cb230ab0e28ull, 6274.7585103639585 },
    { "Two Hearts", 0xc50cd7e86e8c3ffeull, 8856.692154669252 },
    { "Passing Lights", 0x24337a16adcf3d49ull, 6353.6758704548747 },
    { "Slow Motion", 0xe005b8ee624f4eddull, 7246.234314758206 },
    { "Black Tide", 0x97c90b4315c77286ull, 9054.2875880385345 },
    { "Empty Room", 0xb4eafe4c6934574bull, 8472.0023225052446 },
    { "Under The Surface", 0x3be0420c1d7a9909ull, 6136.1067613312271 },
    { "After The Rain", 0xd0ff7a6e8ba2228cull, 8296.8757856070679 },
    { "Broken Rhythm", 0x7d3b036119c70684ull, 5675.4309561862456 },
    { "Flickering Neon", 0x5c66d79fea89df79ull, 6111.7503798374964 },
    { "Distant Machinery", 0xf2f0f8d726e18df6ull, 6302.4557587952704 },
    { "No Signal", 0xc077a9742b9c4634ull, 5527.9647602047253 },
    { "Slow Tremolo", 0xeea2a723a77cf2d5ull, 6703.371980160493 },
    { "Vintage Trem", 0x973ba96e37def842ull, 8033.296662309358 },
    { "Gentle Auto-Pan", 0x23af90faca3265ebull, 7165.4770696226997 },
    { "Ocean Pan", 0x3044ff2c54b8dc72ull, 5966.2570284641715 },
    { "Stereo Wendal", 0x746ef0ffeced647full, 7759.6199770672247 },
    { "Moon Pull", 0x3aef7ae5f463a99bull, 6737.3209145802157 },
    { "Heartbeat", 0xca6ca5fad7b0ea12ull, 5885.9448131918098 },
    { "Racing Heart", 0x9a3f64427e98aab2ull, 5740.0665969691163 },
    { "Uneven Heart", 0x6230b167e6c5bd41ull, 10896.30110684228 },
    { "Hard Gate 16", 0xa43d44934097c184ull, 5528.3900144001263 },
    { "Triplet Chop", 0xdcbb7dd8ba910d39ull, 5906.010571917056 },
    { "Glitch Stereo", 0xa9b176464158fb68ull, 6116.5129824996675 },
    { "Dotted Motion", 0xa2fbcc503e139770ull, 6561.7918315895622 },
    { "Triplet Tremolo", 0xcb15003f5dc932c9ull, 7501.962895329978 },
    { "Swing Gate", 0xd79fdee23f25ec40ull, 6525.3731225930724 },
    { "Quarter Pump", 0xa0e313ff5bad1161ull, 10603.477076755598 },
    { "Offbeat Pan", 0xce1fdcbce4d4d584ull, 3971.0500958095104 },
    { "Wide Breathing", 0x0cbc72e9aeb91cf1ull, 8148.1965816825941 },
    { "Fluttering Wings", 0x673183edc2c68c6bull, 6086.4608925933799 },
    { "Distant Lighthouse", 0x8e335334faebeaa7ull, 12398.033048772149 },
    { "Machine Gun", 0x8cd2ca92cb1a71f8ull, 5622.2521134454555 },
    { "Broken Transmission", 0x6fff3b89f54e36f1ull, 5671.6456536746482 },
    { "Seasick Pan", 0xdf23a67a16dc8178ull, 5454.1947562442656 },
};

/** One second at 48 kHz in blocks of 500 (chunks of 32 and a remainder) with the host playing at
    120 BPM: a quarter in each mode, starting from the preset's own; one non-finite sample on the
    right; bypass for the last eighth. */
corvane::test::OutputFingerprint run (const orl::presets::FactoryPreset& preset)
{
    corvane::test::TempHome home;
    ThrenbyProcessor processor;
    corvane::test::applyFactoryPreset (processor, preset);
    const auto presetMode = processor.snapshotParameters().mode;

    constexpr double sampleRate = 48000.0;
    constexpr int length = 48000, blockSize = 500, quarter = length / 4;
    corvane::test::TestPlayHead head; // playing at 120 BPM, the position set by each block
    head.position = corvane::test::TestPlayHead::Position::fixed;
    processor.setPlayHead (&head);
    processor.prepareToPlay (sampleRate, blockSize);

    auto audio = corvane::test::noiseBuffer (2, length, 11, 0.5f);
    audio.setSample (1, 30011, std::numeric_limits<float>::quiet_NaN());
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        if (start % quarter == 0)
            corvane::test::setParameter (processor.apvts, params::mode.id, (float) ((presetMode + start / quarter) % 4));
        if (start == length - length / 8)
            corvane::test::setParameter (processor.apvts, params::bypass.id, 1.0f);
        head.ppqPosition = start / sampleRate * 2.0;
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, blockSize);
        processor.processBlock (block, midi);
    }
    processor.setPlayHead (nullptr);

    return corvane::test::OutputFingerprint::of (audio);
}
} // namespace

TEST (ThrenbyOutput, bitIdenticalOverEveryFactoryPresetInEveryMode)
{
    corvane::test::expectRecordedFingerprints (factoryPresets(), recorded, run);
}
