#include "ui/ShellStyle.h"

#include "ui/Layout.h"

namespace orl::corv
{
namespace
{
// Title and subtitle stop 48 px short of the first control right of them.
constexpr int titleGap = 48;

ShellStyle withModeSelector (int variant)
{
    return { variant, { 464.0f, 659.0f }, (float) (layout::modeSelector.getX() - titleGap) };
}
} // namespace

ShellStyle ShellStyle::tessard() { return withModeSelector (4); }
ShellStyle ShellStyle::orvolt()  { return withModeSelector (2); }
ShellStyle ShellStyle::lumarch() { return withModeSelector (3); }
ShellStyle ShellStyle::threnby() { return withModeSelector (5); }

ShellStyle ShellStyle::wendal()
{
    // No mode selector: the title may run up to the preset bar, and only the rule before the
    // bypass button remains.
    return { 1, { 659.0f }, (float) (layout::presetBar.getX() - titleGap) };
}

ShellStyle ShellStyle::forTitle (const juce::String& title)
{
    if (title.equalsIgnoreCase ("Tessard")) return tessard();
    if (title.equalsIgnoreCase ("Orvolt"))  return orvolt();
    if (title.equalsIgnoreCase ("Lumarch")) return lumarch();
    if (title.equalsIgnoreCase ("Threnby")) return threnby();
    if (title.equalsIgnoreCase ("Wendal"))  return wendal();
    return withModeSelector (1);
}
} // namespace orl::corv
