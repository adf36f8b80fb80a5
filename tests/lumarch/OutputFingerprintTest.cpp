// The processor's output over every factory preset and through a journey in each mode, held
// against fingerprints recorded from the engine before its rework for speed and readability:
// the bits of every sample (a 64-bit hash) must stay the same. Probe samples and the energy of
// the recording are kept beside each hash, so a fault shows where the output went astray.
//
// To record the table afresh after a change that alters the arithmetic on purpose, run the test
// with CORVANE_PRINT_FINGERPRINTS=1 and paste what it prints.
#include "LumarchPresets.h"
#include "LumarchProcessor.h"

#include "support/NoiseBuffer.h"
#include "support/OutputFingerprint.h"
#include "support/SetParameter.h"
#include "support/TempHome.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>

using namespace lumarch;

namespace
{
// Part of the recording: it sets the length of each run and where the steps fall, so another rate
// changes the hashes.
constexpr double sampleRate = 48000.0;
// Also the number of probes in each recorded row. Another count moves the probe positions, and the
// table must then be printed again.
constexpr int numProbes = 8;

// An aggregate, so the rows below fill it in field order. The hash covers the whole output, while
// the energy and the probes help to find a fault.
struct Fingerprint
{
    // Set only in the recorded rows. A measured fingerprint leaves it null, and its name comes
    // from the list of runs.
    const char* name;
    std::uint64_t hash;
    // Compared for exact equality, so the recorded digits must read back as the same double.
    double energy;
    // Recorded as hexadecimal floating-point literals, which hold the exact bits where a shortened
    // decimal could round.
    float probes[numProbes];
};

// Recorded at 48 kHz, 110 BPM, from noise at -6 dBFS (seed 2027).
const Fingerprint recorded[] = {
    { "Default", 0x5b165e1f34fa35e0ull, 26097.095960792511, { 0x1.8354fp-4, 0x1.29edd6p-4, 0x1.9ec786p-2, -0x1.31c628p-3, -0x1.fa8f0ap-2, 0x1.a5a1b8p-5, -0x1.8b19cp-5, -0x1.cf3432p-3 } },
    { "After Midnight", 0x6009e4925427b87dull, 25122.996279482282, { 0x1.1979bcp-4, 0x1.6d713ap-3, 0x1.7deffp-2, -0x1.1d80fep-3, -0x1.ffb4c4p-2, -0x1.0807e8p-3, -0x1.f705d8p-3, -0x1.d4c994p-2 } },
    { "Ghost Notes", 0xa020e9dd8d533cd7ull, 24597.57162479965, { 0x1.8354fp-4, 0x1.eb995cp-4, 0x1.d1ac72p-2, -0x1.5fea14p-4, -0x1.fa8f0ap-2, -0x1.d21b6p-6, -0x1.832d64p-2, -0x1.7c443ap-2 } },
    { "Fading Photograph", 0x8b9dc2506432d0c6ull, 20121.720292094291, { 0x1.5935b6p-4, 0x1.91ccc6p-3, 0x1.a0437ep-2, -0x1.cf2d0ep-4, -0x1.c3789p-2, -0x1.37fc44p-3, -0x1.d0e978p-3, -0x1.060e94p-3 } },
    { "Cold Neon", 0x314a63394fa1a9a7ull, 24834.108825498221, { 0x1.8354fp-4, 0x1.48bd4p-10, 0x1.8ae826p-2, -0x1.7f2634p-4, -0x1.fa8f0ap-2, -0x1.775ea8p-4, -0x1.05ac88p-2, -0x1.41397p-2 } },
    { "Last Conversation", 0xa8e28e724e91b4e9ull, 24731.18228228101, { 0x1.3b2da2p-5, 0x1.2436f8p-4, 0x1.ea8f84p-2, -0x1.119d0cp-3, -0x1.2684f4p-1, -0x1.914ae4p-4, -0x1.e6e558p-3, -0x1.343e4ap-2 } },
    { "Magnetic Dust", 0xf5b177d8e8b54038ull, 20154.91069212816, { 0x1.5935b6p-4, 0x1.d94p-4, 0x1.e57258p-2, -0x1.34e25ep-4, -0x1.c3789p-2, -0x1.5171dcp-4, -0x1.b9c02p-3, -0x1.99adb4p-3 } },
    { "Empty Streets", 0x31f3050163ab8d16ull, 19218.01805377151, { 0x1.5935b6p-4, 0x1.b5deb8p-6, 0x1.913acap-2, -0x1.b8b2dp-4, -0x1.c3789p-2, -0x1.76497p-4, -0x1.d9dcbp-3, -0x1.1d3eb6p-2 } },
    { "One Look Ago", 0x830894da9598d115ull, 24615.543220842752, { 0x1.8354fp-4, 0x1.79e01p-7, 0x1.deaf06p-2, -0x1.1a686cp-3, -0x1.fa8f0ap-2, -0x1.b9246ap-4, -0x1.46b5bcp-2, -0x1.28616ep-2 } },
    { "Distant Headlights", 0x21c04c07e7dc77d9ull, 19281.931353048047, { 0x1.5935b6p-4, 0x1.5801a8p-4, 0x1.73b5a2p-2, -0x1.53c54cp-4, -0x1.c3789p-2, -0x1.965afp-4, -0x1.d91d9p-3, -0x1.27ed86p-2 } },
    { "Lumarch", 0x49e772aeda27c9cbull, 24313.122895945628, { 0x1.8354fp-4, 0x1.0744b2p-4, 0x1.7c9744p-2, -0x1.b21b5p-4, -0x1.fa8f0ap-2, -0x1.b59c2ep-4, -0x1.bd1aep-3, -0x1.356c3ep-2 } },
    { "Slapback", 0x55c6ab0a9dcf4147ull, 26301.059544944248, { 0x1.1f29a6p-3, -0x1.1b64f8p-3, 0x1.d881b6p-2, -0x1.20e91ep-3, -0x1.535afcp-2, -0x1.7e9e28p-3, -0x1.9cb89cp-2, -0x1.b6e11p-3 } },
    { "Clear Quarter", 0x262b6a037a59bde8ull, 25727.551121685334, { 0x1.8354fp-4, 0x1.4f83ccp-3, 0x1.e83e38p-2, -0x1.9a8df4p-5, -0x1.fa8f0ap-2, -0x1.43f17p-5, -0x1.a7471p-2, -0x1.baf2e4p-2 } },
    { "Digital Eighths", 0x89ff316405b776f0ull, 26693.935707929795, { -0x1.1646a8p-5, 0x1.c9764cp-3, 0x1.b7ee18p-2, -0x1.14939p-3, -0x1.ce1b66p-2, -0x1.7b4c86p-3, -0x1.12de58p-2, -0x1.032e58p-1 } },
    { "Glass Ping-Pong", 0x70e3c00af68a65e8ull, 24742.05468266971, { 0x1.8354fp-4, 0x1.3ea888p-3, 0x1.5c9ee2p-2, -0x1.4fcd74p-3, -0x1.fa8f0ap-2, -0x1.fb0934p-4, -0x1.9bdf9cp-3, -0x1.233064p-2 } },
    { "Tape Slap", 0x64f9e15c0437ab72ull, 25267.93824771732, { 0x1.be82fcp-4, -0x1.c97ecp-4, 0x1.a3daecp-2, -0x1.cfcc3p-3, -0x1.1a05e8p-1, -0x1.7b9ffep-5, -0x1.5275b4p-2, -0x1.633f7cp-2 } },
    { "Warm Reel", 0x06d7f4c1715fb3ddull, 25325.186796345992, { 0x1.8354fp-4, 0x1.38904cp-3, 0x1.d82656p-2, -0x1.ad8fe8p-5, -0x1.fa8f0ap-2, 0x1.2bb368p-5, -0x1.854682p-2, -0x1.c08d6p-2 } },
    { "Stretched Ribbon", 0xe25d4f07aa2aec25ull, 22598.931104637802, { 0x1.6daa3p-4, 0x1.9d1b2p-4, 0x1.c6a40cp-2, -0x1.0f754ep-4, -0x1.de38e8p-2, -0x1.6d591ap-4, -0x1.64479ep-3, -0x1.21f7c2p-2 } },
    { "Wobbly Echo", 0x93a8d675d08282dcull, 22945.242913123904, { 0x1.6daa3p-4, 0x1.13fe24p-5, 0x1.9d3944p-2, -0x1.2b2442p-3, -0x1.de38e8p-2, -0x1.9a7cc6p-7, -0x1.244144p-2, -0x1.3fbe9ep-2 } },
    { "Black Velvet", 0x367988f664867413ull, 24718.067801933692, { 0x1.8354fp-4, 0x1.13cc14p-3, 0x1.d973f4p-2, -0x1.c74894p-5, -0x1.fa8f0ap-2, -0x1.c90e4p-7, -0x1.848058p-2, -0x1.89a528p-2 } },
    { "Underground", 0x08dd0b78c78dd2c0ull, 24476.005282436308, { 0x1.8354fp-4, 0x1.584b78p-4, 0x1.c339ccp-2, -0x1.b60e7cp-4, -0x1.fa8f0ap-2, -0x1.3ad5a6p-3, -0x1.29ff9p-2, -0x1.5b1d2cp-2 } },
    { "Fog Lights", 0x6d809ab669b3cc95ull, 24749.375878540988, { 0x1.8354fp-4, 0x1.cc3adep-4, 0x1.a53948p-2, -0x1.9a12c2p-3, -0x1.fa8f0ap-2, -0x1.8ed112p-4, -0x1.0a214p-2, -0x1.b855cp-3 } },
    { "Cellar Door", 0x1af6c93e16c36bc4ull, 24629.238145555668, { 0x1.8354fp-4, -0x1.6d41e8p-6, 0x1.8417b6p-2, -0x1.690f42p-3, -0x1.fa8f0ap-2, -0x1.91ea94p-4, -0x1.7f962ep-3, -0x1.2f1b76p-2 } },
    { "Dotted Eighth", 0x2cc77def834c11f2ull, 26506.527263436223, { 0x1.8354fp-4, 0x1.0d0a44p-6, 0x1.e2c624p-2, -0x1.2c084p-3, -0x1.fa8f0ap-2, -0x1.08a942p-3, -0x1.6c10f4p-2, -0x1.0b4fp-2 } },
    { "Triplet Rain", 0x9d081851c59654d5ull, 25949.849264190223, { 0x1.33c054p-2, 0x1.68fc3p-7, 0x1.fb4cb4p-2, -0x1.6e1bdp-4, -0x1.3a9c88p-1, -0x1.190c68p-3, -0x1.da2a8ep-3, -0x1.c050a6p-3 } },
    { "Sixteenth Shimmer", 0xa137d13f723c76bbull, 26040.260080987977, { 0x1.012c1ep-3, 0x1.0c1ce8p-2, 0x1.4c0904p-1, 0x1.808708p-5, -0x1.ecd49ap-2, -0x1.a0d6f6p-3, -0x1.93100ap-2, -0x1.e28858p-2 } },
    { "Ping-Pong Quarter", 0xf79bcc6e12fe48bcull, 24423.329355607424, { 0x1.8354fp-4, 0x1.41227ep-3, 0x1.61daa6p-2, -0x1.4364e8p-3, -0x1.fa8f0ap-2, -0x1.bb891p-4, -0x1.db3a4ep-3, -0x1.21cce4p-2 } },
    { "Triplet Swing", 0x1c1d368eebbfe1cfull, 24403.196692149864, { -0x1.0c476p-8, 0x1.878a6ap-5, 0x1.a2db82p-2, -0x1.36cda8p-6, -0x1.f0383ap-2, -0x1.2bbedp-4, -0x1.f2b5e2p-3, -0x1.1be4c8p-2 } },
    { "Vocal Throw", 0x958b0dc8ea3aedadull, 24056.477596873905, { 0x1.6daa3p-4, 0x1.8d9b08p-3, 0x1.099286p-1, 0x1.69f174p-6, -0x1.de38e8p-2, 0x1.75dbd4p-6, -0x1.038dcp-1, -0x1.f4ec4ap-2 } },
    { "Ballad Echo", 0xb0e979352ce49c6aull, 24616.457340280514, { 0x1.8354fp-4, 0x1.dfef8p-8, 0x1.e43142p-2, -0x1.199694p-3, -0x1.fa8f0ap-2, -0x1.a8de9ap-4, -0x1.4a41a8p-2, -0x1.2aaefep-2 } },
    { "Vocal Double", 0x051135bfaba91d4full, 25733.211286502326, { 0x1.2c8694p-3, 0x1.4cc26p-5, 0x1.39ea6cp-1, -0x1.2414c6p-3, -0x1.13364cp-1, -0x1.7f483p-4, -0x1.68b4a4p-2, -0x1.b15d24p-3 } },
    { "Air Throw", 0xb9ce887c58a792c5ull, 19330.461049492831, { 0x1.5935b6p-4, 0x1.38de3ep-4, 0x1.a7c05ap-2, -0x1.c66d1cp-4, -0x1.c3789p-2, -0x1.8dd192p-4, -0x1.e002d6p-3, -0x1.0788e6p-2 } },
    { "Dream Pop Guitar", 0x4b36222084ec533dull, 21926.839956554752, { 0x1.6daa3p-4, 0x1.17fbp-3, 0x1.b4c99p-2, -0x1.491268p-3, -0x1.de38e8p-2, -0x1.066574p-3, -0x1.eff114p-3, -0x1.3271d8p-2 } },
    { "Arena Lead", 0xdd27d08a20c07be2ull, 26296.778238869781, { 0x1.8354fp-4, 0x1.09643cp-2, 0x1.098204p-1, -0x1.4c0434p-3, -0x1.fa8f0ap-2, -0x1.53080cp-3, -0x1.57c768p-2, -0x1.22db58p-4 } },
    { "Spring Slap", 0x6e6327103871153full, 26406.605560352684, { 0x1.577758p-3, 0x1.459e5p-8, 0x1.1fb86p-2, -0x1.038ddap-3, -0x1.1a1152p-1, -0x1.5493acp-3, -0x1.9759f4p-3, -0x1.25ac24p-2 } },
    { "Post-Rock Swell", 0xd436795c9a274f9eull, 21972.023198813473, { 0x1.6daa3p-4, 0x1.698462p-3, 0x1.4d5e8ep-2, -0x1.1cdd84p-3, -0x1.de38e8p-2, -0x1.9032c4p-4, -0x1.e35054p-3, -0x1.157348p-2 } },
    { "Runaway", 0x445bcccd106eedfeull, 17658.030789096938, { 0x1.4618d8p-5, 0x1.e89bbcp-4, 0x1.48e176p-2, -0x1.b9b4b8p-6, -0x1.f047eep-2, -0x1.27c23p-3, -0x1.7d0be2p-3, -0x1.163d42p-3 } },
    { "Dissolving Memory", 0x7b06107875aa471eull, 22175.060423487506, { 0x1.6daa3p-4, 0x1.850006p-5, 0x1.67f906p-2, -0x1.4c9bccp-3, -0x1.de38e8p-2, -0x1.958f08p-4, -0x1.eb5a54p-3, -0x1.ebc7e6p-3 } },
    { "Comb Machine", 0x19e560466d13deefull, 25390.958889345864, { 0x1.be634ep-4, -0x1.71ce52p-7, 0x1.6627bap-1, -0x1.b5c8bcp-2, -0x1.56a3b8p-1, 0x1.245faap-7, 0x1.3c1bf2p-3, -0x1.a9e55ap-3 } },
    { "Broken Loop", 0x1bcd5c62cca7bb2dull, 21882.408717257997, { 0x1.0b9822p-3, -0x1.429cbap-3, 0x1.0c94c4p-1, -0x1.040bcep-3, -0x1.ceb458p-2, -0x1.0645fcp-2, -0x1.042e46p-2, -0x1.4021e2p-2 } },
    { "journey Clear", 0x4134de596d00a1b1ull, 16372.423511735149, { 0x1.7a1a9p-2, -0x1.3d3322p-2, 0x1.10247ep-2, 0x1.5df086p-6, -0x1.1ce1b8p-2, 0x1.b1c23ep-4, 0x1.cee966p-3, -0x1.439c26p-4 } },
    { "journey Fade", 0x70df30cca671866full, 16199.06726345067, { 0x1.7a1a9p-2, -0x1.14f99ap-2, 0x1.f2b878p-3, 0x1.016564p-5, -0x1.1ce1b8p-2, 0x1.b44d26p-5, 0x1.27d5fep-2, -0x1.31f27ap-4 } },
    { "journey Drift", 0xcfbdd52b001529e0ull, 16272.110430759192, { 0x1.7a1a9p-2, -0x1.9a44f4p-3, 0x1.cd3ec8p-3, 0x1.1acb4ap-5, -0x1.1ce1b8p-2, 0x1.0fc278p-4, 0x1.10dcaep-2, -0x1.2c8136p-4 } },
    { "one channel", 0x2c24aecf83c7dc89ull, 12137.943743956306, { 0x1.d3d28p-5, -0x1.79427p-4, 0x1.b44c48p-3, 0x1.0634eap-4, -0x1.028aa2p-2, -0x1.dcefa6p-2, 0x1.9eb3dcp-2, -0x1.97871cp-3 } },
    { "journey Drift in 100-sample blocks", 0xe9242360b27815abull, 16261.795900710253, { 0x1.7a1a9p-2, -0x1.b26ebp-3, 0x1.c7b616p-3, 0x1.19b9d8p-5, -0x1.1ce1b8p-2, 0x1.0cc542p-5, 0x1.4635c6p-2, -0x1.2cbbdp-4 } },
    { "short delays", 0x496fa713d902ccdbull, 22543.922701197283, { 0x1.9bc5e2p-4, -0x1.c471f6p-4, 0x1.3c99c4p-2, -0x1.ba80bcp-11, -0x1.14b5b2p-1, -0x1.ac3286p-2, -0x1.4b9c36p-2, -0x1.212bbp-2 } },
};

/** A change of the settings at the start of the block that begins at `atSecond`. */
struct Step
{
    // The step waits for the first block that starts at or after this time. At 0.5 s, which is
    // sample 24000, it takes effect at 24064 with 512-sample blocks but at 24000 with 100-sample
    // ones, so the block size is part of what a recording depends on.
    double atSecond;
    // Takes the processor as an argument because the steps are written down before render creates
    // one.
    std::function<void (LumarchProcessor&)> apply;
};

void set (LumarchProcessor& processor, const char* id, float value)
{
    corvane::test::setParameter (processor.apvts, id, value);
}

// Describes one render without doing any work. The defaults give the first factory preset in
// stereo for 3 s, which is 144000 samples: 281 full blocks of 512 and a last one of 128.
struct Run
{
    int program = 0;
    int numChannels = 2;
    int blockSize = 512;
    double seconds = 3.0;
    // Must be in ascending order of time. render walks the list once with a single index, so an
    // early step placed after a late one would wait for the late one.
    std::vector<Step> steps;
};

/** The output of one run: the preset loaded, the processor prepared, noise processed in blocks
    with the steps applied at their block boundaries. */
juce::AudioBuffer<float> render (const Run& run)
{
    corvane::test::TempHome home;
    // A new processor for each run means that no echoes, filter states or settings carry over, and
    // a run gives the same result wherever it stands in the list.
    LumarchProcessor processor;
    corvane::test::TestPlayHead tempo; // the processor reads only the tempo
    // Synced presets take their delay from this, for example 60000 / 110 = 545.45 ms for a quarter
    // note. Another tempo would change their hashes.
    tempo.bpm = 110.0;
    tempo.playing = false;
    processor.setPlayHead (&tempo);
    // Loaded before prepareToPlay, so the processor is prepared with the preset's values already
    // set. Steps at 0.0 come later, after the preparation but before the first block.
    processor.setCurrentProgram (run.program);

    const auto length = (int) (run.seconds * sampleRate);
    // The seed and the level belong to the recording as well. The same noise fills the buffer in
    // every run of equal length and channel count, so rows differ by their settings and not by
    // their input.
    auto buffer = corvane::test::noiseBuffer (run.numChannels, length, 2027, 0.5f);
    processor.prepareToPlay (sampleRate, run.blockSize);

    juce::MidiBuffer midi;
    size_t nextStep = 0;
    for (int start = 0; start < length; start += run.blockSize)
    {
        // A loop and not a single test, so that several steps due by the same block are all
        // applied before it. The size is checked first, which keeps the index from reading past
        // the end of the list.
        while (nextStep < run.steps.size() && start >= (int) (run.steps[nextStep].atSecond * sampleRate))
            run.steps[nextStep++].apply (processor);
        // The last block may be shorter than the others, as with the 128 samples that end a 3 s
        // run.
        const auto n = std::min (run.blockSize, length - start);
        // Refers to the samples of the large buffer without copying them, so processBlock replaces
        // the noise with the output in place.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), run.numChannels, start, n);
        processor.processBlock (block, midi);
    }
    return buffer;
}

// Takes the hash and the energy from the shared helper and adds the probes, which are picked by
// position alone and so can be compared between recordings.
Fingerprint fingerprintOf (const juce::AudioBuffer<float>& buffer)
{
    const auto print = corvane::test::OutputFingerprint::of (buffer);
    // The empty braces clear the fields not assigned below, so the name is a null pointer.
    Fingerprint f {};
    f.hash = print.hash;
    f.energy = print.energy;

    // Probes spread over the run and both channels, late ones where the feedback has built up.
    const auto total = buffer.getNumChannels() * buffer.getNumSamples();
    for (int k = 0; k < numProbes; ++k)
    {
        // Treats the channels as laid end to end and takes the middle of each of eight equal
        // slices. A 3 s stereo run has 288000 samples in total, so probe 0 is at 18000 and probe 4
        // at 162000. The 64-bit product keeps a long buffer from overflowing an int.
        const auto at = (int) ((std::int64_t) total * (2 * k + 1) / (2 * numProbes));
        // The quotient is the channel and the remainder the sample within it: 162000 / 144000
        // gives channel 1, sample 18000. In stereo, probes 0 to 3 are on the left and 4 to 7 on
        // the right at the same times, while one channel holds all eight.
        f.probes[k] = buffer.getSample (at / buffer.getNumSamples(), at % buffer.getNumSamples());
    }
    return f;
}

/** From the default preset in the given mode: a time change (a crossfade) with widening, then
    ping-pong with every ramp moving, sync, a bypass and its release, and a change of mode. */
Run journey (int mode, int blockSize)
{
    // The program stays at 0, so the journeys start from the same settings and differ only by the
    // mode and the block size.
    Run run;
    run.blockSize = blockSize;
    // Leaves 0.6 s after the last step at 2.6 s, so the output following the change of mode is
    // part of the hash.
    run.seconds = 3.2;
    // The mode is set on a processor that is already prepared. The first time change comes at 0.5
    // s, after the first 450 ms echo has begun, so the crossfade has a wet signal to work on. The
    // last step moves to the next mode and wraps round, so Drift, 2, goes to (2 + 1) % 3 = 0,
    // which is Clear.
    run.steps = {
        { 0.0, [mode] (LumarchProcessor& p)
          { set (p, "mode", (float) mode); } },
        { 0.5, [] (LumarchProcessor& p)
          { set (p, "time", 300.0f); set (p, "width", 180.0f); } },
        { 1.0, [] (LumarchProcessor& p)
          {
              // These changes fall in the same block, so their ramps run together and act on each
              // other's results.
              set (p, "pingpong", 1.0f);
              set (p, "mix", 60.0f);
              set (p, "feedback", 85.0f);
              set (p, "tone", 20.0f);
              set (p, "age", 90.0f);
              set (p, "wander", 90.0f);
              set (p, "output", -3.0f);
          } },
        { 1.5, [] (LumarchProcessor& p)
          { set (p, "sync", 1.0f); set (p, "division", 7.0f); } },
        { 2.0, [] (LumarchProcessor& p)
          { set (p, "bypass", 1.0f); } },
        { 2.3, [] (LumarchProcessor& p)
          { set (p, "bypass", 0.0f); set (p, "width", 40.0f); } },
        { 2.6, [mode] (LumarchProcessor& p)
          { set (p, "mode", (float) ((mode + 1) % 3)); } },
    };
    return run;
}

/** Every factory preset as it loads, a journey in each mode, a one-channel buffer, a journey in
    100-sample blocks (each ends in a sub-block of 4) and delays of a few samples. */
std::vector<std::pair<juce::String, Run>> runs()
{
    // The order must match the recorded rows, because the two are paired by index: 40 presets,
    // three journeys and three special cases make 46. A new preset therefore needs its row at the
    // same place.
    std::vector<std::pair<juce::String, Run>> all;
    const auto& presets = factoryPresets();
    for (int p = 0; p < (int) presets.size(); ++p)
    {
        // Everything but the program keeps its default, so a preset is rendered in stereo for 3 s
        // without any steps.
        Run run;
        run.program = p;
        all.emplace_back (presets[(size_t) p].name, run);
    }

    // Indexed by the value of the mode parameter. The names become part of the row names, so
    // changing one makes the name comparison fail.
    const char* const modeNames[] = { "Clear", "Fade", "Drift" };
    for (int mode = 0; mode < 3; ++mode)
        all.emplace_back (juce::String ("journey ") + modeNames[mode], journey (mode, 512));

    Run mono;
    mono.program = 10; // "Lumarch": Drift, ping-pong, widening
    // Only the buffer loses a channel; render does not change the bus layout, so the processor
    // meets a one-channel buffer while set up as it was built.
    mono.numChannels = 1;
    all.emplace_back ("one channel", mono);

    // The same steps as the Drift journey above but another hash, because the settings change at
    // other samples and the blocks are divided differently.
    all.emplace_back ("journey Drift in 100-sample blocks", journey (2, 100));

    // Delays shorter than a sub-block plus the modulation, where a read can reach samples
    // written in the same sub-block.
    Run shortDelays;
    // This preset is not synced, so the times set in the steps below are the ones used.
    shortDelays.program = 38; // "Comb Machine": 12 ms
    shortDelays.steps = {
        { 0.0, [] (LumarchProcessor& p)
          {
              // 1 ms is 48 samples at this rate. The later steps go to 20 ms, 960 samples, and
              // back to 8 ms, 384 samples, so the delay moves both up and down while the feedback
              // is high.
              set (p, "time", 1.0f);
              set (p, "mode", 2.0f);
              set (p, "wander", 100.0f);
              set (p, "age", 60.0f);
              set (p, "feedback", 90.0f);
          } },
        { 1.0, [] (LumarchProcessor& p)
          { set (p, "time", 20.0f); } },
        { 2.0, [] (LumarchProcessor& p)
          { set (p, "time", 8.0f); set (p, "mode", 1.0f); } },
    };
    all.emplace_back ("short delays", shortDelays);
    return all;
}

// Writes a row in the very form of the table above, indentation and closing comma included, so the
// output can be pasted without editing.
void printRow (const juce::String& name, const Fingerprint& f)
{
    // The string made by rowFields is a temporary that lives until the end of this statement, so
    // its characters are still valid while printf reads them.
    std::printf ("    { \"%s\", %s, { ", name.toRawUTF8(), corvane::test::rowFields (f.hash, f.energy).c_str());
    // %a prints the exact value in hexadecimal. A float converts to double without loss, so the
    // pasted literal gives back the same float. The separator is left out after the last probe.
    for (int k = 0; k < numProbes; ++k)
        std::printf ("%a%s", (double) f.probes[k], k + 1 < numProbes ? ", " : "");
    std::printf (" } },\n");
}
} // namespace

// Hands the shared helper three functions: one renders and measures a run, one compares it with
// its recorded row, and one prints it as a new row. Rendering happens inside the first, so only
// one output buffer is needed for each call.
TEST (LumarchOutputFingerprint, everyPresetAndModeGivesTheRecordedBits)
{
    // Built once and captured by reference, since the functions below look up the run and its name
    // by the same index.
    const auto all = runs();
    corvane::test::checkOrPrintTable (
        all.size(), recorded, [&] (size_t i)
        { return fingerprintOf (render (all[i].second)); },
        [&] (size_t i, const Fingerprint& f, const Fingerprint& expected)
        {
            const auto& name = all[i].first;
            // Compared first because a preset inserted or moved shifts the rows after it. The
            // names then disagree, which tells a table out of step from a change in the sound.
            EXPECT_EQ (name, juce::String (expected.name));
            // One changed bit in any sample is enough to alter the hash, so there is no tolerance
            // for rounding differences.
            EXPECT_EQ (f.hash, expected.hash) << name;
            EXPECT_EQ (f.energy, expected.energy) << name;
            for (int k = 0; k < numProbes; ++k)
                EXPECT_EQ (f.probes[k], expected.probes[k]) << name << ", probe " << k;
        },
        [&] (size_t i, const Fingerprint& f)
        { printRow (all[i].first, f); });
}
