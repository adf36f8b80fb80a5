/*
 * Finds a serif font that is really installed and the name of the face that fits given style
 * flags. The family is settled on first use and kept until the program ends, while the style is
 * looked up on each call against the names that the family reports. Both searches go through a
 * list in order of preference and return the installed spelling.
 */
#include "ui/SerifFamily.h"

namespace orl::corv::detail
{
namespace
{
struct InstalledFonts
{
    juce::StringArray families;
    juce::String chosen;
};

// JUCE's own pick for its serif placeholder, as the family that the typeface really reports.
juce::String resolvedDefaultSerif()
{
    // The default name is only a placeholder; asking the font for its typeface makes JUCE resolve
    // it to a real one. With no typeface, or one without a name, the placeholder itself is
    // returned.
    juce::Font probe (juce::Font::getDefaultSerifFontName(), 12.0f, juce::Font::plain);
    if (auto typeface = probe.getTypefacePtr())
        if (typeface->getName().isNotEmpty())
            return typeface->getName();
    return juce::Font::getDefaultSerifFontName();
}

const InstalledFonts& installedFonts()
{
    // A function-local static is initialised once, even with several threads calling, so the fonts
    // are listed a single time. Fonts installed later are not noticed.
    static const InstalledFonts fonts = []
    {
        InstalledFonts f;
        f.families = juce::Font::findAllTypefaceNames();
        f.chosen = chooseSerifFamily (f.families, resolvedDefaultSerif());
        return f;
    }();
    return fonts;
}
} // namespace

juce::String chooseSerifFamily (const juce::StringArray& installedFamilies, const juce::String& defaultSerif)
{
    static const char* const candidates[] { "Palatino Linotype", "Book Antiqua", "Georgia", "Constantia",
                                            "P052", "Liberation Serif" };
    for (auto* candidate : candidates)
    {
        const int index = installedFamilies.indexOf (candidate, true);
        if (index >= 0)
            return installedFamilies[index];
    }
    return defaultSerif;
}

const juce::String& serifFamily()
{
    return installedFonts().chosen;
}

juce::String styleNameFor (const juce::String& family, int styleFlags)
{
    const bool bold = (styleFlags & juce::Font::bold) != 0;
    const bool italic = (styleFlags & juce::Font::italic) != 0;

    juce::StringArray wanted;
    if (bold && italic)
        wanted = { "Bold Italic", "Bold Oblique" };
    else if (bold)
        wanted = { "Bold" };
    else if (italic)
        wanted = { "Italic", "Oblique" };
    else
        wanted = { "Regular", "Roman", "Book", "Normal", "Medium" };

    const auto styles = juce::Font::findAllTypefaceStyles (family);
    for (auto& name : wanted)
    {
        const int index = styles.indexOf (name, true);
        if (index >= 0)
            return styles[index];
    }
    // An empty result tells serifFont to fall back to the style flags.
    return {};
}
} // namespace orl::corv::detail
