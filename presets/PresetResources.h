#pragma once

#include "presets/PresetData.h"

namespace orl::presets
{
/** Largest file embedded in an exported preset: 96 MiB. */
constexpr juce::int64 maxResourceFileBytes = 100663296;

/** Every node of the tree that carries "cvResourceId", depth first, a node before its
    children, the tree itself first when it qualifies. */
juce::Array<juce::ValueTree> resourceNodes (const juce::ValueTree& tree);

/** Replaces data.resources with one "Resource" per embeddable reference in data.extras;
    returns the file names of the references that could not be embedded. */
juce::StringArray buildResourcesForExport (PresetData& data);

/** Writes the embedded files of data.resources into folder, points the references in
    data.extras at the installed files and empties data.resources. False only when a
    file cannot be written; error then holds the writer's message. */
bool installResources (PresetData& data, const juce::File& folder, juce::String& error);
} // namespace orl::presets
