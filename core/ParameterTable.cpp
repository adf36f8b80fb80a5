/*
 * Turns a table row into a host parameter: the row's kind picks the factory and decides which of
 * its fields are used. createLayout calls createParameter for each row in turn, so a new kind
 * needs its case here.
 */
#include "core/ParameterTable.h"

#include "core/ParameterFactories.h"
#include "core/TempoDivisions.h"
#include "core/TimeParameters.h"

namespace orl::params
{
juce::StringArray choiceNames (const ParameterRow& spec)
{
    if (spec.choices == nullptr)
        return {};
    // For a choice row the maximum is the last index, so a maximum of 2 takes three names from the
    // array, which must hold at least that many.
    return juce::StringArray (spec.choices, (int) spec.maximum + 1);
}

std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterRow& spec,
                                                             const CustomParameterFactory& custom)
{
    namespace f = formatted;

    switch (spec.kind)
    {
        case ParameterKind::percent:
            // The percent factory takes no minimum and starts its range at 0, so another value in
            // the row would be dropped.
            jassert (spec.minimum == 0.0f);
            return f::percent (spec.id, spec.name, spec.maximum, spec.defaultValue);
        case ParameterKind::decibels:
            return f::decibels (spec.id, spec.name, spec.minimum, spec.maximum, spec.defaultValue);
        case ParameterKind::choice:
            return f::choice (spec.id, spec.name, choiceNames (spec), defaultIndex (spec));
        case ParameterKind::toggle:
            return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { spec.id, 1 }, spec.name,
                                                               defaultOn (spec));
        case ParameterKind::seconds:
            return f::seconds (spec.id, spec.name, spec.minimum, spec.maximum, spec.centre, spec.defaultValue);
        case ParameterKind::milliseconds:
            jassert (spec.minimum == 0.0f);
            return f::milliseconds (spec.id, spec.name, spec.maximum, spec.centre, spec.defaultValue);
        case ParameterKind::custom:
            break;
    }

    // Reached by custom rows, which need a factory from the caller. Without one, debug builds
    // assert and the result is null.
    jassert (custom != nullptr);
    return custom != nullptr ? custom (spec) : nullptr;
}
} // namespace orl::params
