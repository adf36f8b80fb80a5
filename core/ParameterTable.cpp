/*
 * Turns table rows into host parameters by switching on each row's kind and passing its fields to
 * the matching factory. Custom rows leave the switch and go to the caller's function instead.
 */
#include "core/ParameterTable.h"

#include "core/ParameterFactories.h"
#include "core/TempoDivisions.h"
#include "core/TimeParameters.h"

namespace orl::params
{
juce::StringArray choiceNames (const ParameterRow& row)
{
    if (row.choices == nullptr)
        return {};
    // For a choice row the maximum is the last index, not the count: a maximum of 2 reads three
    // names, so the array must hold at least that many.
    return juce::StringArray (row.choices, (int) row.maximum + 1);
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterRow& row,
                                                             const CustomParameterFactory& custom)
{
    namespace f = formatted;

    switch (row.kind)
    {
        case ParameterKind::percent:
            // The percent factory takes no minimum and starts its range at 0, so another minimum
            // in the row would be silently lost.
            jassert (row.minimum == 0.0f);
            return f::percent (row.id, row.name, row.maximum, row.defaultValue);
        case ParameterKind::decibels:
            return f::decibels (row.id, row.name, row.minimum, row.maximum, row.defaultValue);
        case ParameterKind::choice:
            return f::choice (row.id, row.name, choiceNames (row), defaultIndex (row));
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { row.id, parameterVersionHint },
                                                               row.name, defaultOn (row));
        case ParameterKind::seconds:
            return f::seconds (row.id, row.name, row.minimum, row.maximum, row.centre, row.defaultValue);
        case ParameterKind::milliseconds:
            jassert (row.minimum == 0.0f);
            return f::milliseconds (row.id, row.name, row.maximum, row.centre, row.defaultValue);
        case ParameterKind::custom:
            break;
    }

    // A custom row needs a factory: debug builds stop here without one, release builds return
    // null.
    jassert (custom != nullptr);
    return custom != nullptr ? custom (row) : nullptr;
}
} // namespace orl::params
