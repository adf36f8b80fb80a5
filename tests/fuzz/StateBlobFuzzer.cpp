// libFuzzer target: hands arbitrary bytes to every processor's setStateInformation, both as
// they are and wrapped as a state blob's XML text. Whatever a processor then saves must
// restore into a second instance with the same parameter values and preset fields.

#include "core/SavedState.h"
#include "state/AllProcessors.h"

#include <cstdint>
#include <cstdlib>

namespace
{
struct Pair
{
    std::unique_ptr<orl::ProcessorBase> restored, reopened;
    juce::MemoryBlock initial;
};

struct FuzzWorld
{
    FuzzWorld()
    {
        for (const auto& maker : corvane::test::allProcessors())
        {
            Pair pair { maker.make(), maker.make(), {} };
            pair.restored->getStateInformation (pair.initial);
            pairs.push_back (std::move (pair));
        }
    }

    static FuzzWorld& instance()
    {
        static FuzzWorld world;
        return world;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    std::vector<Pair> pairs;
};

std::vector<float> valuesOf (juce::AudioProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::String presetFieldsOf (const juce::MemoryBlock& blob)
{
    // Read as the processors read a state: the dependency's own reader refuses names that
    // the product accepts and writes back (non-ASCII element and attribute names).
    const auto xml = orl::readStateXml (blob.getData(), (int) blob.getSize());
    if (xml == nullptr)
        std::abort(); // every processor always saves a readable state

    juce::String fields;
    for (const auto* name : { "presetKey", "presetName", "program" })
        fields << xml->getStringAttribute (name) << "\n";
    if (const auto* baseline = xml->getChildByName ("PresetBaseline"))
        fields << baseline->toString (juce::XmlElement::TextFormat().singleLine());
    return fields;
}

void check (Pair& pair, const void* data, int size)
{
    // Each input starts from the same state, so a finding reproduces on its own.
    pair.restored->setStateInformation (pair.initial.getData(), (int) pair.initial.getSize());
    pair.restored->setStateInformation (data, size);

    juce::MemoryBlock saved;
    pair.restored->getStateInformation (saved);

    pair.reopened->setStateInformation (pair.initial.getData(), (int) pair.initial.getSize());
    pair.reopened->setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    pair.reopened->getStateInformation (again);

    const auto a = valuesOf (*pair.restored), b = valuesOf (*pair.reopened);
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-6f)
            std::abort();

    if (presetFieldsOf (saved) != presetFieldsOf (again))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* bytes, size_t size)
{
    auto& world = FuzzWorld::instance();

    juce::MemoryOutputStream wrapped;
    wrapped.writeInt (0x21324356);
    wrapped.writeInt ((int) size + 1);
    wrapped.write (bytes, size);
    wrapped.writeByte (0);

    // The bytes as they are only when they start like a blob: anything else is ignored at
    // once, and the time is better spent on the wrapped text.
    const bool blobLike = size >= 8 && juce::ByteOrder::littleEndianInt (bytes) == 0x21324356;
    for (auto& pair : world.pairs)
    {
        if (blobLike)
            check (pair, bytes, (int) size);
        check (pair, wrapped.getData(), (int) wrapped.getDataSize());
    }
    return 0;
}
