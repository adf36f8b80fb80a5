// libFuzzer target: feeds arbitrary bytes to the preset file reader as a file, and installs
// the embedded resources of whatever it accepts into a scratch folder. Whatever it accepts
// must also come back the same when written and read again.

#include "presetfile/PresetTestProcessor.h"
#include "presets/PresetFile.h"
#include "presets/PresetResources.h"
#include "presets/SafeFileWrite.h"

#include <cstdint>
#include <cstdlib>

namespace
{
struct FuzzWorld
{
    FuzzWorld()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("corvane-preset-fuzz", "", false);
        folder.createDirectory();
        expectation.productId = "com.corvane.wendal";
        expectation.processor = &processor;
        expectation.acceptsParameter = [] (const juce::String& id)
        { return id != "bypass"; };
    }

    ~FuzzWorld() { folder.deleteRecursively(); }

    static FuzzWorld& instance()
    {
        static FuzzWorld world;
        return world;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    corvane::test::PresetTestProcessor processor;
    orl::presets::Expectation expectation;
    juce::File folder;
    int runs = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* bytes, size_t size)
{
    auto& world = FuzzWorld::instance();

    const auto file = world.folder.getChildFile ("input.cvpreset");
    file.replaceWithData (bytes, size);

    orl::presets::PresetData data;
    juce::String error;
    if (orl::presets::loadPresetFile (file, world.expectation, data, error))
    {
        if (data.info.name.isEmpty() || data.values.empty())
            std::abort();

        // What import does next, and what a save of the imported preset writes.
        const auto resources = world.folder.getChildFile ("Resources");
        if (++world.runs % 1000 == 0)
            resources.deleteRecursively();

        orl::presets::installResources (data, resources, error);
        for (const auto& node : orl::presets::resourceNodes (data.extras))
        {
            const auto path = node["cvResourcePath"].toString();
            if (path.isNotEmpty() && juce::File (path).getParentDirectory() != resources)
                std::abort();
        }

        // What a save of the imported preset writes reads back as the same preset (extra
        // state without children is not written).
        const auto saved = world.folder.getChildFile ("saved.cvpreset");
        if (! orl::presets::writeTextFileSafely (saved, orl::presets::presetToString (data), error))
            std::abort();

        orl::presets::PresetData again;
        if (! orl::presets::loadPresetFile (saved, world.expectation, again, error)
            || again.info.name != data.info.name || again.info.category != data.info.category
            || again.info.description != data.info.description || again.info.intendedUse != data.info.intendedUse
            || again.info.author != data.info.author || again.values != data.values
            || ! (data.extras.getNumChildren() > 0 ? again.extras.isEquivalentTo (data.extras)
                                                   : again.extras.getNumChildren() == 0))
            std::abort();
    }
    else if (error.isEmpty())
    {
        std::abort();
    }

    return 0;
}
