/*
 * Takes a host's saved-state blob to a tree that is ready to install. The bytes become XML first,
 * then the caller builds a tree from it, and the two later steps edit that tree in place. Nothing
 * is kept between calls, and the edits use no undo manager.
 */
#include "core/SavedState.h"

#include "presets/SafeXmlParse.h"

#include <cmath>

namespace orl
{
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 binaryXmlMarker = 0x21324356; // copyXmlToBinary's "VC2!"

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != binaryXmlMarker)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    // A stored length with its top bit set turns negative in the cast and is refused here too.
    if (length <= 0)
        return {};

    // The stored length may claim more than arrived: a 108-byte blob claiming 5000 is read as 100
    // bytes. The size limit applies to this smaller figure.
    const auto textBytes = juce::jmin (sizeInBytes - 8, length);
    if (textBytes > maxStateXmlBytes)
        return {};

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, textBytes);
    juce::String ignored;
    return presets::parseXmlText (text, ignored);
}

namespace
{
const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");

bool installsAsFiniteFloat (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        // Text such as "abc" parses as a finite 0, so the digit test has to come before the finite
        // test.
        return text.containsAnyOf ("0123456789") && std::isfinite (text.getFloatValue());
    }
    return std::isfinite ((float) value);
}
} // namespace

void settleParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto& id = ranged->getParameterID();
        const auto defaultValue = ranged->convertFrom0to1 (ranged->getDefaultValue());

        // Every entry with the ID is installed in turn, so the last one decides.
        juce::ValueTree last;
        for (auto child : state)
            if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == id)
                last = child;

        float installed;
        if (! last.isValid())
            installed = ranged->convertFrom0to1 (ranged->getValue());
        else if (! last.hasProperty (valueProperty) || ! installsAsFiniteFloat (last.getProperty (valueProperty)))
            installed = defaultValue;
        else
            installed = ranged->convertFrom0to1 (ranged->convertTo0to1 ((float) last.getProperty (valueProperty)));

        if (! last.isValid())
        {
            juce::ValueTree entry (parameterType);
            entry.setProperty (idProperty, id, nullptr);
            state.appendChild (entry, nullptr);
        }

        // Duplicates all receive the same value, and the entry appended above gets its value here.
        for (auto child : state)
            if (child.hasType (parameterType) && child.getProperty (idProperty).toString() == id)
                child.setProperty (valueProperty, (double) installed, nullptr);
    }
}

void keepParametersOnTheirElements (juce::ValueTree& state)
{
    // Since front never passes i, a move shifts only children already visited, so none is skipped.
    // Children p, x, y, with p a parameter element, end as x, y, p.
    int front = 0;
    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        const auto child = state.getChild (i);
        if (! child.hasType (parameterType) && child.hasProperty (idProperty))
            state.moveChild (i, front++, nullptr);
    }
}
} // namespace orl
