#pragma once

#include "support/VisualiserTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace orl::test
{
/** The editor's direct children of one type, in child order. */
template <typename Type>
std::vector<Type*> childrenOfType (juce::Component& parent)
{
    std::vector<Type*> found;
    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<Type*> (child))
            found.push_back (typed);
    return found;
}

/** The first descendant of one type, depth first; null when there is none. */
template <typename Type>
Type* findDescendant (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child))
            return typed;
        if (auto* deeper = findDescendant<Type> (*child))
            return deeper;
    }
    return nullptr;
}

/** Renders the component headless at scale 1 and keeps the picture as a PNG in the build folder's
    snapshots, for looking at. */
inline juce::Image snapshot (juce::Component& component, const juce::String& fileName)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    const juce::File folder (CORVANE_TEST_OUTPUT_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (fileName);
    file.deleteFile();
    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
    return image;
}

/** Lets timers and asynchronous updates run for a while. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Whether the pixel is nearer to `colour` than to the neighbouring backdrop `besides`. */
inline bool isCloserTo (juce::Colour pixel, juce::Colour colour, juce::Colour besides)
{
    return colourDistance (pixel, colour) < colourDistance (pixel, besides);
}
} // namespace orl::test
