// libFuzzer target: feeds arbitrary bytes to the preset file reader as a file, and installs
// the embedded resources of whatever it accepts into a scratch folder. It also checks that
// text the strict scanner accepts always parses.

#include "presetfile/PresetTestProcessor.h"
#include "presets/PresetFile.h"
#include "presets/PresetResources.h"
#include "presets/StrictXmlScanner.h"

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
        expectation.acceptsParameter = [] (const juce::String& id) { return id != "bypass"; };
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

    // The text exactly as the reader gets it; whatever the strict scanner accepts must parse.
    juce::String text;
    orl::presets::readTextFileLimited (file, orl::presets::maxPresetFileBytes, text);
    const auto scanned = orl::presets::StrictXmlScanner::scan (text, orl::presets::maxXmlElementDepth);
    juce::String parseError;
    const auto xml = orl::presets::parseXmlText (text, parseError);
    if (scanned.error.isEmpty() && scanned.hasElement && xml == nullptr)
        std::abort();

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

        (void) orl::presets::presetToString (data);
    }
    else if (error.isEmpty())
    {
        std::abort();
    }

    return 0;
}
