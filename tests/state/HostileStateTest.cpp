/*
 * Feeds damaged, oversized and costly state blobs to the processors and checks what they install
 * and what they save afterwards. The tests share one path: pick a parameter, write XML around it,
 * wrap it as a blob, restore it, then compare the live parameter with the expected value. Later
 * tests save the restored processor and restore that save into another, so playing, saving and
 * reopening must agree. The XML is built as text where it must be malformed or sized exactly, and
 * edited as a tree where only values change.
 */
#include "StateTestSupport.h"

#include "core/SavedState.h"
#include "presets/SafeXmlParse.h"

#include <gtest/gtest.h>

using namespace corvane::test;

namespace
{
/** The first ranged parameter that is not the bypass, with a value inside its range that is
    not its default. */
std::pair<juce::RangedAudioParameter*, float> someParameter (juce::AudioProcessor& p)
{
    // The returned value is in the parameter's own units. A default of 0.2 normalised gives 0.75
    // and one of 0.6 gives 0.25, so the target lies at least a quarter of the normalised range
    // from the default and a restore that did nothing shows up. Without a match the pointer is
    // null, and the caller must check before using it.
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() != "bypass")
            {
                const auto target = ranged->getDefaultValue() < 0.5f ? 0.75f : 0.25f;
                return { ranged, ranged->convertFrom0to1 (target) };
            }
    return { nullptr, 0.0f };
}

// The value is written in real units with six decimals, and the id goes in unescaped, so it must
// hold no XML markup.
juce::String paramElement (const juce::String& id, float value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + juce::String (value, 6) + "\"/>";
}
} // namespace

TEST (HostileState, Base64AttributesAreCheckedBeforeAnythingIsDecoded)
{
    juce::MemoryBlock good ("abc", 3);
    for (const auto& maker : allProcessors())
    {
        auto processor = maker.make();
        const auto [parameter, value] = someParameter (*processor);
        ASSERT_NE (parameter, nullptr);

        // Counts that the decoder would allocate unchecked: negative, and 2 GB three times.
        const auto text = "<ORLState base64:x=\"-1.AA\" base64:y=\"2000000000.AA\" base64:z=\"2000000000.AA\""
                          " base64:w=\"2000000000.AA\" base64:good=\""
            + good.toBase64Encoding() + "\" base64:=\"1.AAA\">"
                                        "<Inner base64:v=\"-5.\"/>"
            + paramElement (parameter->getParameterID(), value) + "</ORLState>";

        // The bad attributes must cost only themselves: the restore may not throw, and the
        // parameter that follows them in the same blob must still be installed. The tolerance
        // scales with the range, so a range of 0 to 100 accepts an error of 0.1.
        EXPECT_NO_THROW (restoreState (*processor, rawBlob (text.toStdString()))) << maker.name;
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), value, 1e-3f * (parameter->getNormalisableRange().end - parameter->getNormalisableRange().start)) << maker.name;

        const auto saved = xmlOf (saveState (*processor));
        ASSERT_NE (saved, nullptr) << maker.name;
        // Saving shows what the restore kept. The plain names x and y are looked for as well, in
        // case an attribute survived without its prefix.
        for (const auto* dropped : { "base64:x", "base64:y", "base64:z", "base64:w", "base64:", "x", "y" })
            EXPECT_FALSE (saved->hasAttribute (dropped)) << maker.name << " " << dropped;
        EXPECT_EQ (saved->getStringAttribute ("base64:good"), good.toBase64Encoding()) << maker.name;
        // The nested element stays while its one attribute goes, which shows that the check
        // reaches below the root and removes attributes, not whole elements.
        ASSERT_NE (saved->getChildByName ("Inner"), nullptr) << maker.name;
        EXPECT_EQ (saved->getChildByName ("Inner")->getNumAttributes(), 0) << maker.name;
    }
}

TEST (HostileState, MarkupRunsCostTimeInProportionToTheirLength)
{
    auto processor = allProcessors().back().make();
    const auto [parameter, value] = someParameter (*processor);
    const auto param = paramElement (parameter->getParameterID(), value).toStdString();

    // A run inside the root element, where the old check looked ahead over the whole run.
    for (const std::string unit : { "<?a?>", "<!--c-->", "<?a?> ", "<![CDATA[x]]>", "&#65;" })
    {
        // The parameter comes after the run, so it can be installed only if reading got past every
        // repeated unit.
        const auto blobFor = [&] (int n)
        {
            std::string text = "<ORLState>";
            for (int i = 0; i < n; ++i)
                text += unit;
            return rawBlob (text + param + "</ORLState>");
        };

        constexpr int n = 40000;
        // For the five-character unit the runs are 200,000 and 800,000 characters long, apart from
        // the small wrapping.
        const auto small = blobFor (n), large = blobFor (4 * n);
        // The bound of eight lies between the two growth rates. If the small run takes 10 ms,
        // linear growth gives 40 ms, quadratic 160 ms, and the limit is 82 ms. The 2 ms constant
        // keeps timer noise from deciding the result when both times are tiny.
        const auto [costSmall, costLarge] = leastGrowth ([&]
                                                         { return leastTime ([&]
                                                                             { restoreState (*processor, small); }); },
                                                         [&]
                                                         { return leastTime ([&]
                                                                             { restoreState (*processor, large); }); });

        // Linear cost grows four times, a quadratic one sixteen times.
        EXPECT_LT (costLarge, 8.0 * costSmall + 0.002) << unit << ": " << costSmall << " s, then " << costLarge << " s";
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), value, 0.01f * (parameter->getNormalisableRange().end - parameter->getNormalisableRange().start)) << unit;
    }
}

TEST (HostileState, StateBlobsAreReadWithinTheReadersLimits)
{
    auto processor = allProcessors().back().make();
    const auto [parameter, value] = someParameter (*processor);
    const auto id = parameter->getParameterID();
    const auto param = paramElement (id, value).toStdString();
    // The init captures p and v are there because a C++17 lambda cannot capture a structured
    // binding by name.
    const auto installed = [&, p = parameter, v = value]
    {
        return std::abs (p->convertFrom0to1 (p->getValue()) - v) < 1e-3f * (p->getNormalisableRange().end - p->getNormalisableRange().start);
    };
    // The default is far enough from the target value that installed() is false after a reset and
    // turns true only through a restore.
    const auto reset = [&, p = parameter]
    { p->setValueNotifyingHost (p->getDefaultValue()); };

    const auto repeated = [] (const std::string& unit, int n)
    {
        std::string text;
        text.reserve (unit.size() * (size_t) n);
        for (int i = 0; i < n; ++i)
            text += unit;
        return text;
    };
    // Each attribute starts with a space, so the result can follow a tag name directly: names (0,
    // 2) gives a0 and a1, both empty. Names within one call are distinct, as XML requires inside
    // an element.
    const auto names = [] (int from, int count)
    {
        std::string text;
        for (int i = from; i < from + count; ++i)
            text += " a" + std::to_string (i) + "=\"\"";
        return text;
    };
    // Repeating this element adds 100 attributes each time but no new names beyond a0 to a99, so
    // the attribute limit is reached without using up the distinct names.
    const auto hundredAttributes = "<e" + names (0, 100) + "/>";

    // Each pair: a state exactly at a limit, which installs, and one past it, which is
    // ignored as a whole. The root and the parameter element count too.
    struct Case
    {
        const char* what;
        std::string atLimit, pastLimit;
    };
    // The two elements taken off are the root and the parameter.
    const int elementsLeft = orl::presets::maxXmlElements - 2;
    const int namesLeft = orl::presets::maxXmlDistinctNames - 4; // ORLState, PARAM, id, value
    // The 999 full elements hold 99,900 attributes and the parameter holds two, so one last
    // element carries the limit less 99,902.
    const int attributesLeft = orl::presets::maxXmlAttributes - 2 - 100 * (elementsLeft > 0 ? 999 : 0);
    // In the nesting case the root is the first level, so one less than the maximum depth fits
    // inside it. The parameter stands before the deep part there: it has already been read when
    // the limit is passed, and must still not be installed.
    const Case cases[] = {
        { "elements",
          "<ORLState>" + repeated ("<e/>", elementsLeft) + param + "</ORLState>",
          "<ORLState>" + repeated ("<e/>", elementsLeft + 1) + param + "</ORLState>" },
        { "distinct names",
          "<ORLState" + names (0, namesLeft) + ">" + param + "</ORLState>",
          "<ORLState" + names (0, namesLeft + 1) + ">" + param + "</ORLState>" },
        { "attributes",
          "<ORLState>" + repeated (hundredAttributes, 999) + "<e" + names (0, attributesLeft) + "/>" + param + "</ORLState>",
          "<ORLState>" + repeated (hundredAttributes, 999) + "<e" + names (0, attributesLeft + 1) + "/>" + param + "</ORLState>" },
        { "nesting",
          "<ORLState>" + param + repeated ("<n>", orl::presets::maxXmlElementDepth - 1) + repeated ("</n>", orl::presets::maxXmlElementDepth - 1) + "</ORLState>",
          "<ORLState>" + param + repeated ("<n>", orl::presets::maxXmlElementDepth) + repeated ("</n>", orl::presets::maxXmlElementDepth) + "</ORLState>" },
    };

    for (const auto& c : cases)
    {
        // Without a reset before each restore, the value left by the accepted state would make the
        // rejected one look installed.
        reset();
        restoreState (*processor, rawBlob (c.atLimit));
        EXPECT_TRUE (installed()) << c.what << " at the limit";
        reset();
        restoreState (*processor, rawBlob (c.pastLimit));
        EXPECT_FALSE (installed()) << c.what << " past the limit";
    }

    // The text of a blob may be as long as a preset file, and not a byte longer.
    for (const auto extra : { 0, 1 })
    {
        auto text = "<ORLState>" + param + "</ORLState>";
        // Spaces after the root element are legal XML, so the two passes differ only in length:
        // with the NUL, exactly maxStateXmlBytes, then one byte more.
        text.resize ((size_t) (orl::maxStateXmlBytes - 1 + extra), ' '); // the NUL makes up the rest
        reset();
        restoreState (*processor, rawBlob (text));
        EXPECT_EQ (installed(), extra == 0) << extra;
    }
}

TEST (HostileState, EveryProcessorSavesWhatARestoredDamagedStatePlays)
{
    // Ways a value can be damaged, handed out to the parameters in turn; a parameter may
    // also lose its value, its element, or gain a second element.
    const juce::String damaged[] = {
        "abc",
        "nan",
        "1e999",
        "-1e9",
        "1e9",
        juce::String::charToString (0xd800) + "1.0",
        "0.5junk",
        "",
        " 7.9 ",
        "-0.3",
    };
    // Ten texts and three structural kinds make thirteen; the fourteenth parameter starts again
    // with the first text.
    constexpr int kinds = (int) std::size (damaged) + 3;

    for (const auto& maker : allProcessors())
    {
        auto first = maker.make();
        auto xml = xmlOf (saveState (*first));
        ASSERT_NE (xml, nullptr) << maker.name;

        int i = 0;
        // The elements are collected first because the loop below removes and appends children,
        // which would disturb a running iterator and let it visit the added duplicates.
        std::vector<juce::XmlElement*> params;
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            params.push_back (child);
        for (auto* child : params)
        {
            const auto kind = i++ % kinds;
            if (kind < (int) std::size (damaged))
                child->setAttribute ("value", damaged[kind]);
            else if (kind == kinds - 3)
                child->removeAttribute ("value");
            else if (kind == kinds - 2)
                xml->removeChildElement (child, true);
            else
            {
                // The duplicate is appended at the end, so it comes after the original with the
                // same id.
                auto* second = xml->createNewChildElement ("PARAM");
                second->setAttribute ("id", child->getStringAttribute ("id"));
                second->setAttribute ("value", "0.25");
            }
        }

        auto restored = maker.make();
        restoreState (*restored, blobOf (*xml));
        const auto plays = normalisedValues (*restored);
        const auto saved = saveState (*restored);

        // Every parameter's saved value is what it plays.
        const auto savedXml = xmlOf (saved);
        ASSERT_NE (savedXml, nullptr) << maker.name;
        std::map<juce::String, int> entries;
        for (auto* child : savedXml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = child->getStringAttribute ("id");
            auto* parameter = rangedParameter (*restored, id);
            ASSERT_NE (parameter, nullptr) << maker.name << " " << id;
            ++entries[id];
            const auto text = child->getStringAttribute ("value");
            // The character set rejects texts such as nan or inf and any leftover of the damaged
            // input, which the numeric comparison alone might not show.
            EXPECT_TRUE (text.containsOnly ("0123456789.-e")) << maker.name << " " << id << ": " << text;
            EXPECT_NEAR (parameter->convertTo0to1 ((float) text.getDoubleValue()), parameter->getValue(), 1e-6f) << maker.name << " " << id;
        }
        // A parameter whose element was removed must be written again. Looking up a missing id
        // yields zero, which fails here.
        for (const auto& [id, value] : plays)
            EXPECT_GE (entries[id], 1) << maker.name << " " << id;

        // And a reopen plays and saves the same.
        auto reopened = maker.make();
        restoreState (*reopened, saved);
        for (const auto& [id, value] : normalisedValues (*reopened))
            EXPECT_NEAR (value, plays.at (id), 1e-6f) << maker.name << " " << id;
        const auto again = xmlOf (saveState (*reopened));
        ASSERT_NE (again, nullptr);
        // The preset identity must survive the second save too, not just the values.
        for (const auto* attribute : { "presetKey", "presetName", "program" })
            EXPECT_EQ (again->getStringAttribute (attribute), savedXml->getStringAttribute (attribute)) << maker.name;
    }
}

TEST (HostileState, LumarchModeWithDamagedTextReopensAsItPlays)
{
    for (const auto& maker : allProcessors())
    {
        if (juce::String (maker.name) != "Lumarch")
            continue;

        auto first = maker.make();
        auto* mode = dynamic_cast<juce::AudioParameterChoice*> (rangedParameter (*first, "mode"));
        ASSERT_NE (mode, nullptr);
        auto xml = xmlOf (saveState (*first));
        // 0xd800 is a lone surrogate, not a valid character, placed before an otherwise readable
        // number.
        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
            if (child->getStringAttribute ("id") == "mode")
                child->setAttribute ("value", juce::String::charToString (0xd800) + "1.0");

        auto restored = maker.make();
        restoreState (*restored, blobOf (*xml));
        auto* restoredMode = dynamic_cast<juce::AudioParameterChoice*> (rangedParameter (*restored, "mode"));
        const auto playing = restoredMode->getCurrentChoiceName();

        auto reopened = maker.make();
        restoreState (*reopened, saveState (*restored));
        EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (rangedParameter (*reopened, "mode"))->getCurrentChoiceName(), playing);
        // Agreement alone would pass if both processors settled on the same wrong choice, so the
        // name is pinned too.
        EXPECT_EQ (playing, "Clear");
    }
}
