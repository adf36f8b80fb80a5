#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/RestoredValuesNotice.h"
#include "presets/PresetHost.h"
#include "presets/PresetRecords.h"

#include <atomic>
#include <memory>
#include <vector>

namespace orl
{
/** The module's plug-in name ("Corvane Wendal", ...), defined by each plug-in module; used only
    until the processor has started its presets, which name the product. The framework's weak
    default serves executables without a module. */
const char* pluginName();

/** The base of the five Corvane processors: buses, parameter state, host bypass, programs
    (the factory presets) and the saved state. */
class ProcessorBase : public juce::AudioProcessor,
                      public presets::PresetHost
{
public:
    explicit ProcessorBase (juce::AudioProcessorValueTreeState::ParameterLayout layout);
    ~ProcessorBase() override;

    const juce::String getName() const override;
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    bool hasEditor() const override { return true; }
    /** Every plug-in builds its own editor on the UI kit's shell. */
    juce::AudioProcessorEditor* createEditor() override = 0;

    /** Every block runs with denormals off and the channels fixed up (see fixUpChannels)
        before the plug-in's processAudio. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) final;
    using juce::AudioProcessor::processBlock;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Brings the tree of an older saved state up to date before it is installed. */
    virtual void migrateState (juce::ValueTree& state, int savedVersion);

    presets::PresetManager* getPresetManager() override { return presetManager.get(); }

private:
    /** Keeps the preset engine's writes to the live state tree apart from the host's state
        calls on other threads (the parameter state's own lock is private in JUCE 7). */
    juce::CriticalSection stateLock;
    juce::String productDisplayName;

public:
    juce::AudioProcessorValueTreeState apvts;

private:
    /** The "bypass" parameter, looked up once: the host asks for it every block. */
    juce::AudioProcessorParameter* const hostBypass;

protected:
    /** The plug-in's processing of one block, after the channel fix-up. */
    virtual void processAudio (juce::AudioBuffer<float>& buffer) = 0;

    /** The channel fix-up every block starts with: a mono input is copied to the second
        channel, and output channels beyond the inputs are cleared. */
    void fixUpChannels (juce::AudioBuffer<float>& buffer) const;

    void initialisePresets (juce::String productName,
                            std::vector<presets::FactoryPreset> factoryPresets,
                            presets::Hooks hooks,
                            juce::File userFolder);

    std::unique_ptr<presets::PresetManager> presetManager;
    const int stateVersion = 1;

private:
    /** Audio blocks begun, for the notice below. */
    std::atomic<juce::uint32> blocksStarted { 0 };
    /** Set when a program the host selects is loaded; a restore after it needs the notice. */
    std::atomic<bool> programSelectedSinceRestore { false };
    RestoredValuesNotice restoredValuesNotice { blocksStarted };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorBase)
};
} // namespace orl
