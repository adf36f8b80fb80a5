#include "presets/PresetResources.h"

#include "presets/PresetFile.h"
#include "presets/PresetFileNames.h"
#include "presets/RegularFileReader.h"
#include "presets/SafeFileWrite.h"
#include "presets/ValueTreeFromXml.h"

#include <filesystem>
#include <map>
#include <set>

namespace orl::presets
{
namespace
{
/** Longest installed file name in UTF-8 bytes, leaving room for " (n)" and the hidden
    temporary file's additions within Linux's 255-byte names. */
constexpr size_t maxInstalledNameBytes = 200;

/** Reads a whole regular file, refusing anything longer than maxBytes however large it
    claims to be; a pipe or device in its place is never waited on. */
bool readFileLimited (const juce::File& file, juce::int64 maxBytes, juce::MemoryBlock& data)
{
    return readRegularFile (file, maxBytes, data) == ReadResult::ok;
}

juce::String lastPathComponent (const juce::String& path)
{
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}

/** The embedded bytes, when the text is the dependency's base64 form of 1 to the resource
    limit's bytes that its characters actually hold. */
bool decodeResourceData (const juce::String& text, juce::MemoryBlock& data)
{
    return decodeBase64Checked (text, maxResourceFileBytes, data) && data.getSize() > 0;
}

/** The file name a resource is installed under: one path component with nothing that could
    leave the folder, no control characters, no leading dot, and short enough to write. */
juce::String installedFileName (const juce::String& fileName)
{
    static const juce::String controls = []
    {
        juce::String s;
        for (juce::juce_wchar c = 1; c < 32; ++c)
            s += juce::String::charToString (c);
        return s + juce::String::charToString ((juce::juce_wchar) 127);
    }();

    auto name = juce::File::createLegalFileName (lastPathComponent (fileName).removeCharacters (controls));

    while (name.getNumBytesAsUTF8() > maxInstalledNameBytes)
    {
        const auto extension = name.fromLastOccurrenceOf (".", true, false);
        const auto base = name.dropLastCharacters (extension.length());
        name = base.isNotEmpty() && extension.getNumBytesAsUTF8() < maxInstalledNameBytes / 2
            ? base.dropLastCharacters (1) + extension
            : name.dropLastCharacters (1);
    }

    if (name.isEmpty() || name.startsWith ("."))
        return "resource.bin";

    // A leading "~" would make the dependency read folder/name as a home-folder path.
    return name.startsWith ("~") ? "_" + name : name;
}

/** Only a plain regular file (not a link, folder, device or pipe) is read for comparison. */
bool isPlainFile (const juce::File& file)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status (file.getFullPathName().toStdString(), ec);
    return ! ec && status.type() == std::filesystem::file_type::regular;
}

bool hasContent (const juce::File& file, const juce::MemoryBlock& data)
{
    if (! isPlainFile (file) || file.getSize() != (juce::int64) data.getSize())
        return false;

    juce::MemoryBlock existing;
    return readFileLimited (file, (juce::int64) data.getSize(), existing) && existing == data;
}

/** The first free or identical candidate name for the data: "name", "name (2)", ... */
juce::File installTarget (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& data)
{
    const auto extension = name.contains (".") ? name.fromLastOccurrenceOf (".", true, false) : juce::String();
    const auto base = name.dropLastCharacters (extension.length());

    auto target = folder.getChildFile (name);
    for (int n = 2; target.exists() || target.isSymbolicLink(); ++n)
    {
        if (hasContent (target, data))
            break;

        target = folder.getChildFile (base + " (" + juce::String (n) + ")" + extension);
    }

    return target;
}
} // namespace

juce::Array<juce::ValueTree> resourceNodes (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> nodes;

    std::function<void (const juce::ValueTree&)> visit = [&] (const juce::ValueTree& node)
    {
        if (node.hasProperty ("cvResourceId"))
            nodes.add (node);

        for (const auto& child : node)
            visit (child);
    };

    if (tree.isValid())
        visit (tree);

    return nodes;
}

juce::StringArray buildResourcesForExport (PresetData& data)
{
    data.resources = juce::ValueTree ("Resources");
    juce::StringArray notIncluded;

    // The exported file must stay within what the reader accepts, or the export would
    // report success for a file that no import can open: what no longer fits is left out.
    auto room = maxPresetFileBytes - (juce::int64) presetToString (data).getNumBytesAsUTF8() - 64;
    const auto costOf = [] (const juce::ValueTree& resource)
    {
        // Escaped text may take up to ten bytes a character ("&#1114111;").
        return (juce::int64) resource["data"].toString().length()
            + 10 * (juce::int64) (resource["id"].toString().length() + resource["fileName"].toString().length())
            + 64;
    };

    for (const auto& node : resourceNodes (data.extras))
    {
        const auto path = node["cvResourcePath"].toString();
        if (path.isEmpty())
            continue;

        if (juce::File::isAbsolutePath (path))
        {
            const juce::File file (path);
            juce::MemoryBlock bytes;

            if (file.existsAsFile() && file.getSize() <= maxResourceFileBytes
                && readFileLimited (file, maxResourceFileBytes, bytes))
            {
                juce::ValueTree resource ("Resource");
                resource.setProperty ("id", node["cvResourceId"], nullptr);
                resource.setProperty ("fileName", file.getFileName(), nullptr);
                resource.setProperty ("data", bytes.toBase64Encoding(), nullptr);

                const auto cost = costOf (resource);
                if (cost <= room)
                {
                    room -= cost;
                    data.resources.appendChild (resource, nullptr);
                    continue;
                }
            }
        }

        notIncluded.add (lastPathComponent (path));
    }

    return notIncluded;
}

bool installResources (PresetData& data, const juce::File& folder, juce::String& error)
{
    // Only what the extra state refers to is installed; the rest would be files nothing uses.
    std::set<juce::String> referenced;
    for (const auto& node : resourceNodes (data.extras))
        referenced.insert (node["cvResourceId"].toString());

    struct Pending
    {
        juce::String id, fileName;
        juce::MemoryBlock bytes;
    };
    std::vector<Pending> pending;

    for (const auto& resource : data.resources)
    {
        const auto id = resource["id"].toString();
        if (id.isEmpty() || referenced.count (id) == 0)
            continue;

        juce::MemoryBlock bytes;
        if (! decodeResourceData (resource["data"].toString(), bytes))
            continue;

        // Checked before anything is written, so a refused import leaves no files behind.
        if ((int) pending.size() == maxInstalledResources)
        {
            error = "The file is too large to be a preset.";
            return false;
        }
        pending.push_back ({ id, resource["fileName"].toString(), std::move (bytes) });
    }

    std::map<juce::String, juce::String> installed;
    for (const auto& resource : pending)
    {
        const auto target = installTarget (folder, installedFileName (resource.fileName), resource.bytes);
        if (! isInsideFolder (target, folder))
            continue;

        if (! target.exists() && ! writeBinaryFileSafely (target, resource.bytes, error))
            return false;

        installed[resource.id] = target.getFullPathName();
    }

    for (auto node : resourceNodes (data.extras))
    {
        const auto found = installed.find (node["cvResourceId"].toString());
        node.setProperty ("cvResourcePath", found != installed.end() ? found->second : juce::String(), nullptr);
    }

    data.resources = juce::ValueTree ("Resources");
    return true;
}
} // namespace orl::presets
