#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace orl::presets
{
/** Product identity: "com.corvane.<name>", the product name and "Corvane <name>". */
struct ProductInfo
{
    juce::String id;
    juce::String name;
    juce::String displayName;
};

/** One row of a plug-in's factory preset table, values in real units by parameter ID. */
struct FactoryPreset
{
    juce::String name;
    juce::String category;
    juce::String description;
    juce::String intendedUse;
    std::vector<std::pair<juce::String, float>> values;

    /** The first listed value for the parameter, else the parameter's default in real units. */
    float valueFor (const juce::RangedAudioParameter& parameter) const;
};

/** What a plug-in gives the preset engine beyond its table; empty functions are unused. */
struct Hooks
{
    std::function<bool (const juce::String& parameterID, bool forFactoryPreset)> isPresetParameter;
    std::function<juce::ValueTree()> captureExtras;
    std::function<bool (const juce::ValueTree& extras, juce::String& error)> validateExtras;
    std::function<void (const juce::ValueTree& extras)> applyExtras;
    std::function<juce::String()> extrasFingerprint;
    std::function<juce::StringArray()> loadNotes;
    std::function<void()> beforeApply;
    juce::StringArray categoryOrder;
};

/** The filter used when a plug-in gives none: every parameter but "bypass". */
std::function<bool (const juce::String&, bool)> defaultPresetParameterFilter();

/** What a preset file must match to be accepted. */
struct Expectation
{
    juce::String productId;
    juce::AudioProcessor* processor = nullptr;
    std::function<bool (const juce::String& parameterID)> acceptsParameter;
    std::function<bool (const juce::ValueTree&, juce::String&)> validateExtras;
};

/** Status codes of a PresetResult. */
struct PresetStatus
{
    enum : int
    {
        ok = 0,
        invalid = 1,
        nameTaken = 2,
        readOnly = 3,
        notFound = 4,
        fileError = 5
    };
};

/** What every preset loading and file operation returns. */
struct PresetResult
{
    int status = PresetStatus::ok;
    juce::String message;
    juce::String key;

    static PresetResult ok (const juce::String& key, const juce::String& message = {});
    static PresetResult failure (int status, const juce::String& message);

    bool succeeded() const noexcept { return status == PresetStatus::ok; }
};

struct PresetKind
{
    enum : int
    {
        factory = 0,
        user = 1
    };
};

/** The descriptive texts of a preset; the "Info" element of a preset file. */
struct PresetInfo
{
    juce::String name;
    juce::String category;
    juce::String description;
    juce::String intendedUse;
    juce::String author;
};

/** One row of the preset catalogue. */
struct PresetEntry
{
    int kind = PresetKind::factory;
    int factoryIndex = -1;
    juce::File file;
    PresetInfo info;
    juce::String key;
};

/** What the manager remembers about the loaded preset; a default record means none. */
struct CurrentPreset
{
    juce::String key;
    juce::String name;
    int kind = PresetKind::factory;
    int factoryIndex = -1;
    std::map<juce::String, float> baseline;
    juce::String extrasFingerprint;
};

/** Unsaved edits stashed before another preset was applied. */
struct Snapshot
{
    CurrentPreset preset;
    std::map<juce::String, float> values;
    juce::ValueTree extras;
};
} // namespace orl::presets
