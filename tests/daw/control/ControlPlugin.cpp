// A stereo gain with JUCE's generic editor that reports CONTROL_LATENCY samples of latency.
#include <juce_audio_utils/juce_audio_utils.h>

namespace
{
// The name and latency come from macros that the build must define. The single gain parameter is
// also the whole of the saved state.
class ControlProcessor : public juce::AudioProcessor
{
public:
    ControlProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // addParameter hands ownership to the processor base, so the gain member is a plain
        // pointer that must not be deleted here.
        addParameter (gain = new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", 0.0f, 1.0f, 1.0f));
    }

    const juce::String getName() const override { return CONTROL_NAME; }
    // The latency is set here and not in the constructor, so it is reported once a host prepares
    // the plug-in.
    void prepareToPlay (double, int) override { setLatencySamples (CONTROL_LATENCY); }
    void releaseResources() override {}
    // The gain is read once per block, so a change takes effect at a block boundary.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.applyGain (gain->get()); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return new juce::GenericAudioProcessorEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& data) override
    {
        // The temporary stream completes the block when it is destroyed at the end of the
        // statement, having added the four bytes of one float.
        juce::MemoryOutputStream (data, true).writeFloat (gain->get());
    }

    void setStateInformation (const void* data, int size) override
    {
        // Shorter data leaves the gain as it was; readFloat would return 0 for it and mute the
        // output. The stream reads the caller's memory without copying, which is fine because it
        // ends with this statement.
        if (size >= 4)
            *gain = juce::MemoryInputStream (data, (size_t) size, false).readFloat();
    }

private:
    juce::AudioParameterFloat* gain = nullptr;
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new ControlProcessor(); }
