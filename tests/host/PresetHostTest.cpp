// Programs and saved state as a host sees them through the VST3 wrapper: Wendal's factory
// presets as programs, program changes that move exactly the parameters that differ, projects
// that reopen exactly, and damaged states that change nothing.
//
// Without an editor the host lends the module no run loop, so on Linux JUCE's wrapper runs
// its own message thread: calls from this thread are foreign to it, it drops begin/end
// gestures, and JUCE 7's host hands the plug-in's own parameter changes to the controller
// without updating its parameter objects. What the plug-in holds is therefore read from its
// saved state here; the gestures themselves are checked in-process (tests/presets).
#include "HostSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvane::host;

namespace
{
// The index is the program number, so the order here must match the plug-in's own: the tests below
// select 10 for "Worn Cassette", 13 for "Underwater" and 5 for "Close The Blinds".
const char* const wendalPrograms[] = {
    "Default",
    "Barely There",
    "Warm Air",
    "Still Breathing",
    "Soft Focus",
    "Close The Blinds",
    "Amber Rain",
    "Nocturnal",
    "Ghost in the Room",
    "Old Photograph",
    "Worn Cassette",
    "Dusty Chorus",
    "Broken Carousel",
    "Underwater",
    "Vertigo",
    "Out of Phase",
    "Wendaling Apart",
    "Warm Blanket",
    "Velvet Strings",
    "Honey Tape",
    "Ember Glow",
    "Fireside",
    "Wide Open",
    "Stereo Halo",
    "Panorama",
    "Twin Horizons",
    "Spread Thin",
    "Vocal Sheen",
    "Slow Tide",
    "Weightless",
    "Leslie Memory",
    "Seasick",
};

const char* const soundParameters[] = { "rate", "depth", "mix", "output" };

/** A host state whose plug-in part is replaced by the given bytes. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& bytes)
{
    // The host state is itself XML in JUCE's binary wrapping, and the plug-in's bytes sit inside
    // it as base64 text. Only that inner text is swapped, so the surrounding host data stays valid
    // and the plug-in alone has to cope with the new bytes.
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock result;
    // Null means the host state was not readable as XML; the caller then gets an empty block.
    if (xml == nullptr)
        return result;
    if (auto* component = xml->getChildByName ("IComponent"))
    {
        // addTextElement appends, so the old text has to go first, or the element would hold both
        // encodings one after the other.
        component->deleteAllTextElements();
        component->addTextElement (bytes.toBase64Encoding());
    }
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

/** The plug-in's parameter values (real units, as stored) by ID. */
std::map<juce::String, juce::String> pluginValues (juce::AudioPluginInstance& instance)
{
    // Values stay strings so that two maps compare exactly as stored, without rounding. A state
    // that cannot be decoded gives an empty map, on which at() throws.
    std::map<juce::String, juce::String> values;
    if (auto xml = orlStateOf (saveState (instance)))
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            values[child->getStringAttribute ("id")] = child->getStringAttribute ("value");
    return values;
}

juce::MemoryBlock pluginBlob (const juce::XmlElement& xml)
{
    // This is the well-formed counterpart of magicBlob: JUCE writes a header that matches the XML.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

juce::MemoryBlock magicBlob (juce::int32 length, const juce::String& text)
{
    juce::MemoryOutputStream out;
    // The header is written by hand so that its length field can disagree with the text. Both
    // integers are little-endian, and writeString ends the text with a zero byte, so the block is
    // 9 bytes longer than the UTF-8 text whatever length claims.
    out.writeInt (0x21324356);
    out.writeInt (length);
    out.writeString (text);
    return out.getMemoryBlock();
}

// Gives each test a new Wendal instance and an empty temporary HOME, so that files a user keeps
// under the real home cannot affect the result.
class PresetHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! bundleFor ("Wendal").exists())
            GTEST_FAIL() << "no built bundle for Wendal";
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("corvane-host-home", "");
        home.createDirectory();
        // The old value is copied into a String before setenv runs, because the pointer from
        // getenv may no longer be valid once the variable changes.
        if (const char* h = std::getenv ("HOME"))
            previousHome = h;
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        // Loading comes after HOME is replaced, so a lookup of HOME while the plug-in starts
        // already finds the temporary folder.
        instance = loadPlugin ("Wendal");
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        // The instance goes first, while HOME still names an existing folder; anything it does on
        // destruction then happens before the folder is deleted.
        instance.reset();
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    juce::File home;
    juce::String previousHome;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST_F (PresetHost, wendalOffersItsFactoryPresetsAsPrograms)
{
    // A wrong count ends the test here, before the loop asks for names at indices that may not
    // exist.
    ASSERT_EQ (instance->getNumPrograms(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (instance->getProgramName (i), wendalPrograms[i]) << i;
    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (PresetHost, selectingAProgramMovesOnlyTheParametersThatDiffer)
{
    // Bypass is switched on beforehand so that a program change that reset it would show up.
    setParameter (*instance, "bypass", 1.0f);
    setParameter (*instance, "mix", 1.0f); // "Worn Cassette" has mix 100 % already
    const auto before = pluginValues (*instance);

    instance->setCurrentProgram (10);
    // Not const, because operator[] is used below. It inserts an empty string for a missing ID,
    // which reads as 0 and so fails the checks for rate, depth and output.
    auto after = pluginValues (*instance);
    EXPECT_EQ (instance->getCurrentProgram(), 10);
    EXPECT_NEAR (after["rate"].getFloatValue(), 1.6f, 1e-6f);
    EXPECT_NEAR (after["depth"].getFloatValue(), 22.0f, 1e-4f);
    EXPECT_NEAR (after["output"].getFloatValue(), -3.0f, 1e-4f);
    // Compares the stored strings, so a parameter that should not move must keep exactly the same
    // text, not just a close value.
    EXPECT_EQ (after["mix"], before.at ("mix"));
    EXPECT_EQ (after["bypass"], before.at ("bypass"));
    EXPECT_EQ (after["bypass"].getFloatValue(), 1.0f);

    // The same program again leaves edits alone.
    setParameter (*instance, "depth", 0.9f);
    const auto edited = pluginValues (*instance);
    // Depth was moved to 0.9 after program 10 was chosen. If selecting the current program applied
    // it again, depth would return to 22 and the maps would differ.
    instance->setCurrentProgram (10);
    EXPECT_EQ (pluginValues (*instance), edited);

    // "Default" puts all four sound parameters back and still leaves the bypass alone.
    instance->setCurrentProgram (0);
    const auto reset = pluginValues (*instance);
    EXPECT_NEAR (reset.at ("rate").getFloatValue(), 0.5f, 1e-6f);
    EXPECT_NEAR (reset.at ("depth").getFloatValue(), 30.0f, 1e-4f);
    EXPECT_NEAR (reset.at ("mix").getFloatValue(), 50.0f, 1e-4f);
    EXPECT_NEAR (reset.at ("output").getFloatValue(), 0.0f, 1e-4f);
    EXPECT_EQ (reset.at ("bypass"), before.at ("bypass"));
}

TEST_F (PresetHost, savedProjectReopensWithValuesProgramAndBaseline)
{
    // The program comes before the edits, so the saved state holds a mix that differs from the
    // preset's: 0.75 in the baseline, 0.25 in the parameter.
    instance->setCurrentProgram (13);
    setParameter (*instance, "mix", 0.25f);
    setParameter (*instance, "bypass", 1.0f);
    const auto saved = saveState (*instance);

    const auto xml = orlStateOf (saved);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetKey"), "factory:Underwater");
    EXPECT_EQ (xml->getIntAttribute ("program"), 13);
    // The element belongs to xml, which therefore has to outlive the last use of this pointer at
    // the end of the test.
    auto* baseline = xml->getChildByName ("PresetBaseline");
    ASSERT_NE (baseline, nullptr);
    EXPECT_NEAR (baseline->getDoubleAttribute ("mix"), 0.75, 1e-6) << "Underwater's mix, not the edit";
    // The two places use different scales: the baseline holds normalised values, while PARAM holds
    // real units, so the edit to 0.25 reads as 25 here.
    EXPECT_NEAR (xml->getChildByAttribute ("id", "mix")->getDoubleAttribute ("value"), 25.0, 1e-4);

    auto reopened = loadPlugin ("Wendal");
    ASSERT_NE (reopened, nullptr);
    restoreState (*reopened, saved);
    EXPECT_EQ (pluginValues (*reopened), pluginValues (*instance));
    EXPECT_EQ (reopened->getCurrentProgram(), 13);
    const auto again = saveState (*reopened);
    EXPECT_EQ (again, saved) << "saving again gives the same blob, baseline included";
    // The false argument makes the order of attributes count as well.
    EXPECT_TRUE (orlStateOf (again)->getChildByName ("PresetBaseline")->isEquivalentTo (baseline, false));
}

TEST_F (PresetHost, damagedStatesChangeNothing)
{
    // A program other than 0 plus an edited depth makes two kinds of fallback visible: to the
    // defaults, and to the preset's unedited values.
    instance->setCurrentProgram (5);
    setParameter (*instance, "depth", 0.8f);
    const auto saved = saveState (*instance);
    const auto values = pluginValues (*instance);
    const auto text = orlStateOf (saved)->toString();

    juce::MemoryBlock random (300);
    // The fixed seed gives the same 300 bytes on each run, so a failure can be repeated.
    juce::Random (11).fillBitsRandomly (random.getData(), random.getSize());
    juce::XmlElement otherRoot ("SomethingElse");
    // A reader that ignored the root's name would pick up program 2 and leave program 5.
    otherRoot.setAttribute ("program", 2);

    // The cases go from no data to well-formed data of the wrong kind. In the one with too long a
    // length, the header claims 1 << 24 (16777216) bytes while only a third of the text follows.
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "empty", {} },
        { "random bytes", random },
        { "magic with zero length", magicBlob (0, text) },
        { "magic with a length longer than the data", magicBlob (1 << 24, text.substring (0, text.length() / 3)) },
        { "magic with a length that cuts the xml", magicBlob (text.getNumBytesAsUTF8() - 30, text) },
        { "truncated xml", magicBlob (text.getNumBytesAsUTF8() / 2, text.substring (0, text.length() / 2)) },
        { "another root", pluginBlob (otherRoot) },
    };
    for (const auto& c : cases)
    {
        // The same instance takes one case after another without a reset, and each blob is built
        // from saved, so the host's own part stays intact.
        restoreState (*instance, withComponentState (saved, c.bytes));
        EXPECT_EQ (pluginValues (*instance), values) << c.what;
        EXPECT_EQ (instance->getCurrentProgram(), 5) << c.what;
        EXPECT_EQ (saveState (*instance), saved) << c.what;
    }
}

TEST_F (PresetHost, restoredStatesRestoreWhatTheyCan)
{
    const auto saved = saveState (*instance);
    auto base = orlStateOf (saved);
    ASSERT_NE (base, nullptr);

    auto variant = [&base] (std::function<void (juce::XmlElement&)> change)
    {
        // Each case edits its own deep copy, so changes do not carry over from one to the next.
        auto xml = std::make_unique<juce::XmlElement> (*base);
        change (*xml);
        return pluginBlob (*xml);
    };
    auto setParam = [] (juce::XmlElement& xml, const char* id, const juce::String& value)
    {
        // An ID with no matching PARAM changes nothing.
        for (auto* child : xml.getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == id)
                child->setAttribute ("value", value);
    };

    // The texts are what the host displays, not what the state stores: a stored mix of "80" shows
    // as "80.0". An empty map leaves only the program and finiteness to check.
    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
        int program;
        std::map<juce::String, juce::String> texts; // expected parameter texts
    } cases[] = {
        { "a newer version is installed unchanged",
          variant ([&] (juce::XmlElement& x)
                   { x.setAttribute ("orlStateVersion", 7); setParam (x, "mix", "80"); }),
          0,
          { { "mix", "80.0" } } },
        { "a factory preset that no longer exists keeps the program and values",
          variant ([&] (juce::XmlElement& x)
                   { x.setAttribute ("presetKey", "factory:Gone"); x.setAttribute ("program", 12); setParam (x, "depth", "64"); }),
          12,
          { { "depth", "64.0" } } },
        { "a program beyond the table is limited",
          variant ([&] (juce::XmlElement& x)
                   { x.setAttribute ("presetKey", ""); x.setAttribute ("program", 99); }),
          31,
          {} },
        { "a negative program gives 0",
          variant ([&] (juce::XmlElement& x)
                   { x.setAttribute ("presetKey", ""); x.setAttribute ("program", -7); }),
          0,
          {} },
        { "the program alone names the preset",
          variant ([&] (juce::XmlElement& x)
                   { x.removeAttribute ("presetKey"); x.setAttribute ("program", 4); }),
          4,
          {} },
        { "non-finite and unreadable values install the default",
          variant ([&] (juce::XmlElement& x)
                   { setParam (x, "rate", "nan"); setParam (x, "depth", "inf"); setParam (x, "mix", "-inf"); setParam (x, "output", "abc"); }),
          0,
          { { "rate", "0.500" }, { "depth", "30.0" }, { "mix", "50.0" }, { "output", "0.0" } } },
        { "a root in another case is ours",
          variant ([&] (juce::XmlElement& x)
                   { x.setTagName ("orlstate"); setParam (x, "mix", "10"); }),
          0,
          { { "mix", "10.0" } } },
    };
    for (const auto& c : cases)
    {
        auto fresh = loadPlugin ("Wendal");
        ASSERT_NE (fresh, nullptr);
        // Starts away from every expected result, so a restore that did nothing would leave
        // program 20 and fail, even where 0 is expected.
        fresh->setCurrentProgram (20);
        restoreState (*fresh, withComponentState (saved, c.bytes));
        EXPECT_EQ (fresh->getCurrentProgram(), c.program) << c.what;
        // Covers all parameters, including those a case does not list, since a NaN could otherwise
        // go unnoticed.
        for (auto* p : fresh->getParameters())
            EXPECT_TRUE (std::isfinite (p->getValue())) << c.what;
        for (const auto& [id, text] : c.texts)
            EXPECT_EQ (findParameter (*fresh, id)->getCurrentValueAsText(), text) << c.what << " " << id;

        // What was restored saves and restores again the same way.
        const auto resaved = saveState (*fresh);
        auto again = loadPlugin ("Wendal");
        restoreState (*again, resaved);
        // The second save is compared with the first, not with the case's bytes, because a restore
        // may correct values: program 99 comes back as 31.
        EXPECT_EQ (saveState (*again), resaved) << c.what;
    }
}
