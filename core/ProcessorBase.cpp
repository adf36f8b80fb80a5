/*
 * Common base of the plug-in processors: it owns the parameter state, fixes the stereo output
 * format and exposes factory presets as host programs. Each audio block has its channels put in
 * order before the derived processAudio sees it. Until initialisePresets has installed a manager,
 * the program methods answer with neutral values.
 */
#include "core/ProcessorBase.h"

#include "dsp/ParameterRow.h"
#include "presets/PresetManager.h"

namespace orl
{
// A weak default: a strong definition of the same function elsewhere in the link replaces it.
__attribute__ ((weak)) const char* pluginName() { return "Corvane"; }

// The bypass pointer is looked up in apvts, so apvts must be declared before hostBypass in the
// class. A layout without that ID leaves the pointer null.
ProcessorBase::ProcessorBase (juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "ORLState", std::move (layout)),
      hostBypass (apvts.getParameter (bypassParameter.id))
{
}

ProcessorBase::~ProcessorBase()
{
    // The manager refers to this processor and to apvts, so it goes first.
    presetManager.reset();
}

const juce::String ProcessorBase::getName() const
{
    // The display name stays empty until initialisePresets runs; the linked name serves until
    // then.
    return productDisplayName.isNotEmpty() ? productDisplayName : juce::String (pluginName());
}

juce::AudioProcessorParameter* ProcessorBase::getBypassParameter() const
{
    return hostBypass;
}

bool ProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();
    return out == juce::AudioChannelSet::stereo()
        && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
}

int ProcessorBase::getNumPrograms()
{
    if (presetManager == nullptr)
        return 1;
    // An empty preset list still reports one program, the same answer as without a manager.
    return juce::jmax (1, (int) presetManager->getFactoryPresets().size());
}

int ProcessorBase::getCurrentProgram()
{
    if (presetManager == nullptr)
        return 0;
    return presetManager->currentProgram.load();
}

void ProcessorBase::setCurrentProgram (int index)
{
    if (presetManager == nullptr)
        return;
    const auto count = (int) presetManager->getFactoryPresets().size();
    // Selecting the current program again does nothing, so a host repeating its index does not
    // overwrite edited parameters.
    if (index < 0 || index >= count || index == presetManager->currentProgram.load())
        return;
    // The host is inside its own call here (the wrapper's program parameter): the notice
    // that the program changed reaches it afterwards, from the message thread.
    presetManager->loadFactoryPreset (index, presets::PresetManager::ProgramNotice::deferred);
    programSelectedSinceRestore = true;
}

const juce::String ProcessorBase::getProgramName (int index)
{
    if (presetManager == nullptr)
        return {};
    const auto& table = presetManager->getFactoryPresets();
    if (index < 0 || index >= (int) table.size())
        return {};
    return table[(size_t) index].name;
}

void ProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    // Relaxed order suffices for the count itself, but it publishes no other data to a thread that
    // reads it.
    blocksStarted.fetch_add (1, std::memory_order_relaxed);
    fixUpChannels (buffer);
    processAudio (buffer);
}

// Output channels without an input may hold stale data, so they are filled or cleared here. Mono
// in, stereo out copies channel 0 to channel 1; stereo in and out changes nothing.
void ProcessorBase::fixUpChannels (juce::AudioBuffer<float>& buffer) const
{
    const auto numSamples = buffer.getNumSamples();
    const auto ins = getTotalNumInputChannels();
    // Bounded by the buffer too, which may carry fewer channels than the bus layout declares.
    const auto outs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    if (ins == 1 && outs >= 2)
    {
        if (numSamples > 0)
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
        for (int c = 2; c < outs; ++c)
            buffer.clear (c, 0, numSamples);
    }
    else
    {
        for (int c = ins; c < outs; ++c)
            buffer.clear (c, 0, numSamples);
    }
}

void ProcessorBase::initialisePresets (juce::String productName,
                                       std::vector<presets::FactoryPreset> factoryPresets,
                                       presets::Hooks hooks,
                                       juce::File userFolder)
{
    if (! hooks.isPresetParameter)
        hooks.isPresetParameter = presets::defaultPresetParameterFilter();

    presets::ProductInfo product;
    product.id = "com.corvane." + productName.toLowerCase();
    product.name = productName;
    product.displayName = "Corvane " + productName;
    // Copied before product is moved into the manager below. "Wendal" gives the ID
    // "com.corvane.wendal" and the name "Corvane Wendal".
    productDisplayName = product.displayName;

    auto manager = std::make_unique<presets::PresetManager> (*this, apvts, stateLock, std::move (product),
                                                             std::move (factoryPresets),
                                                             std::move (hooks), std::move (userFolder));
    // The new manager is complete before it is swapped in; any previous one is destroyed on
    // return, when presetManager already points to its successor.
    std::swap (presetManager, manager);
}
} // namespace orl
