#pragma once

#include "presets/PresetData.h"
#include "presets/PresetFormat.h"

namespace orl::presets
{
/** Every node of the tree that carries "cvResourceId", depth first, a node before its
    children, the tree itself first when it qualifies. */
juce::Array<juce::ValueTree> resourceNodes (const juce::ValueTree& tree);

/** Replaces data.resources with one "Resource" per embeddable reference in data.extras;
    returns the file names of the references that could not be embedded. */
juce::StringArray buildResourcesForExport (PresetData& data);

/** Writes the embedded files of data.resources that data.extras refers to into folder,
    points the references at the installed files and empties data.resources. False when a
    file cannot be written (error then holds the writer's message) or when more than
    maxInstalledResources files would be installed (nothing is written then). */
bool installResources (PresetData& data, const juce::File& folder, juce::String& error);
} // namespace orl::presets
