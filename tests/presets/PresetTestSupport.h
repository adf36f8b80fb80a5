/*
 * Supplies the processor, parameter helpers, preset file writer and listeners that the preset
 * tests share. PresetProcessor is a silent processor with a fixed parameter set, and a test calls
 * startPresets() on it before using presets(). The helpers work on any JUCE processor, finding
 * parameters by id and converting between real units and the 0..1 range. ParameterRecorder and
 * ProgramChangeCounter listen for as long as they live, so a test creates them after its set-up
 * and reads their public counts.
 */
#pragma once

#include "core/ParameterTable.h"
#include "core/ProcessorBase.h"
#include "presets/PresetData.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"
#include "support/PlainParameter.h"
#include "support/StateBlocks.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace corvane::test
{
/** The parameters of the preset engine's test processor, in host order. */
namespace presetTestParams
{
// The three numbers are minimum, maximum and default. Tests rely on the defaults, for example on
// 0.5 for tone.
inline constexpr orl::ParameterRow tone { "tone", "Tone", orl::ParameterKind::custom, 0.0f, 1.0f, 0.5f };
inline constexpr orl::ParameterRow mix { "mix", "Mix", orl::ParameterKind::percent, 0.0f, 100.0f, 50.0f };
inline constexpr orl::ParameterRow depth { "depth", "Depth", orl::ParameterKind::percent, 0.0f, 100.0f, 30.0f };
inline constexpr orl::ParameterRow output { "output", "Output", orl::ParameterKind::decibels, -24.0f, 12.0f, 0.0f };
// The order here is the host order, so it fixes the index that listeners receive.
inline constexpr const orl::ParameterRow* table[] = { &tone, &mix, &depth, &output, &orl::bypassParameter };
} // namespace presetTestParams

/** A processor on the framework's base with a continuous parameter ("tone", 0..1 without an
    interval, so offsets far below one step survive), two percent parameters, an output in
    decibels and the bypass. Presets start only when the test asks. */
class PresetProcessor : public orl::ProcessorBase
{
public:
    PresetProcessor() : orl::ProcessorBase (layout()) {}

    // Static because it is called to build the argument for the base class, before this object
    // exists.
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        return orl::params::createLayout (presetTestParams::table, plainParameter);
    }

    /** n presets "Preset 0".."Preset n-1": tone i/n, mix 10 + i, in categories A, B, C. */
    static std::vector<orl::presets::FactoryPreset> table (int n)
    {
        std::vector<orl::presets::FactoryPreset> presets;
        const char* categories[] = { "A", "B", "C" };
        // For n = 4, row 2 gets tone 2 / 4 = 0.5, mix 12 and category C. Tone stays below 1, and
        // mix stays within its range up to n = 91.
        for (int i = 0; i < n; ++i)
            presets.push_back ({ "Preset " + juce::String (i), categories[i % 3], "description " + juce::String (i), "use " + juce::String (i), { { "tone", (float) i / (float) n }, { "mix", 10.0f + (float) i } } });
        return presets;
    }

    // An empty folder leaves the choice of the user folder to the manager, and a given one is used
    // as it is.
    void startPresets (std::vector<orl::presets::FactoryPreset> presets, orl::presets::Hooks hooks = {},
                       juce::File folder = {})
    {
        initialisePresets ("Tester", std::move (presets), std::move (hooks), std::move (folder));
    }

    // Call startPresets() first, since the manager pointer is dereferenced here.
    orl::presets::PresetManager& presets() { return *getPresetManager(); }

    void migrateState (juce::ValueTree& state, int savedVersion) override
    {
        // Notes the version and then passes the call on, so the migration of the base class still
        // runs.
        migratedFrom.push_back (savedVersion);
        orl::ProcessorBase::migrateState (state, savedVersion);
    }

    void prepareToPlay (double, int) override {}
    void processAudio (juce::AudioBuffer<float>&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }

    std::vector<int> migratedFrom;
};

inline juce::RangedAudioParameter& param (juce::AudioProcessor& p, const juce::String& id)
{
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
                return *ranged;
    // Marks the test as failed but does not stop it. A reference has to be returned, so the first
    // parameter stands in.
    ADD_FAILURE() << "no parameter " << id;
    return *dynamic_cast<juce::RangedAudioParameter*> (p.getParameters().getFirst());
}

// Takes real units and sets the value without opening a gesture, so an attached ParameterRecorder
// counts it as a change outside one.
inline void setReal (juce::AudioProcessor& p, const juce::String& id, float value)
{
    auto& parameter = param (p, id);
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

// The value has been through the 0..1 range and back, so compare it with a tolerance.
inline float realValue (juce::AudioProcessor& p, const juce::String& id)
{
    auto& parameter = param (p, id);
    return parameter.convertFrom0to1 (parameter.getValue());
}

// Packs the XML in the binary form that JUCE's getXmlFromBinary() reads.
inline juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

/** Writes a preset file for the processor's product with the given values (real units). */
inline juce::File writePresetFile (const juce::File& file, const juce::String& productId, const juce::String& name,
                                   const std::map<juce::String, float>& values, const juce::String& category = "User")
{
    orl::presets::PresetData data;
    data.info.name = name;
    data.info.category = category;
    data.values = values;
    // The catalogue compares this id with its own product, so another id gives a file that is
    // valid but not listed.
    data.product = productId;
    data.productName = "Corvane Tester";
    data.pluginVersion = "1.0.0";
    // Writing does not create missing folders, and the user folder or a subfolder may not exist
    // yet.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (orl::presets::presetToString (data));
    return file;
}

/** Records what a processor's parameters report: value changes, whether each happened
    inside a gesture, and the gestures themselves. */
class ParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterRecorder (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
        open.assign ((size_t) processor.getParameters().size(), false);
    }

    // The parameters hold plain pointers to this listener, so it must be removed before it goes.
    // The processor has to outlive the recorder.
    ~ParameterRecorder() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    /** Parameter IDs whose value changed, in order. */
    std::vector<juce::String> changed;
    int changesOutsideGestures = 0;
    int gestureBegins = 0, gestureEnds = 0;

private:
    // Gives an empty string for a parameter that carries no id, so its change is still recorded.
    juce::String idOf (int index) const
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
            return ranged->getParameterID();
        return {};
    }

    void parameterValueChanged (int index, float) override
    {
        changed.push_back (idOf (index));
        // A gesture reports its begin before the value moves, so a closed flag here means the
        // change came without one.
        if (! open[(size_t) index])
            ++changesOutsideGestures;
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        open[(size_t) index] = starting;
        ++(starting ? gestureBegins : gestureEnds);
    }

    juce::AudioProcessor& processor;
    // One flag per parameter at its host index, true between the begin and the end of a gesture.
    std::vector<bool> open;
};

/** Counts the host notifications that say the program changed. */
class ProgramChangeCounter : private juce::AudioProcessorListener
{
public:
    explicit ProgramChangeCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~ProgramChangeCounter() override { processor.removeListener (this); }
    int count = 0;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // The same callback also reports other changes, such as latency, which must not be
        // counted.
        if (details.programChanged)
            ++count;
    }

    juce::AudioProcessor& processor;
};
} // namespace corvane::test
