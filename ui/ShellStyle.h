#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace orl::corv
{
/** What differs between the five editor shells: the backdrop's variant (its random seeds), the
    x positions of the header's vertical rules and the width the title and subtitle may take. */
struct ShellStyle
{
    int backgroundVariant = 1;
    std::vector<float> headerRules;
    float titleWidth = 380.0f;

    static ShellStyle tessard();
    static ShellStyle orvolt();
    static ShellStyle lumarch();
    static ShellStyle threnby();
    static ShellStyle wendal();

    /** The style of the product with this title ("Tessard", ... compared ignoring case); the
        four-control header (rules at 464 and 659, title up to the mode selector) otherwise. */
    static ShellStyle forTitle (const juce::String& title);
};
} // namespace orl::corv
