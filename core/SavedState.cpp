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
    if (length <= 0)
        return {};

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length));
    juce::String ignored;
    return presets::parseXmlText (text, ignored);
}

namespace
{
bool installsAsFiniteFloat (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString().trim();
        return text.containsAnyOf ("0123456789") && std::isfinite (text.getFloatValue());
    }
    return std::isfinite ((float) value);
}
} // namespace

void replaceUnreadableParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor)
{
    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        for (auto child : state)
        {
            if (child.getProperty (idProperty).toString() != ranged->getParameterID()
                || ! child.hasProperty (valueProperty))
                continue;

            if (! installsAsFiniteFloat (child.getProperty (valueProperty)))
                child.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getDefaultValue()), nullptr);
        }
    }
}
} // namespace orl
