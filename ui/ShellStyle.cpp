#include "ui/ShellStyle.h"

#include "ui/Layout.h"

namespace orl::corv
{
namespace
{
// Title and subtitle stop 48 px short of the first control right of them.
constexpr int titleGap = 48;
} // namespace

ShellStyle ShellStyle::withModeSelector (int backgroundVariant, const char* modeParameterId)
{
    return { backgroundVariant, { 464.0f, 659.0f }, (float) (layout::modeSelector.getX() - titleGap), modeParameterId };
}

ShellStyle ShellStyle::withoutModeSelector (int backgroundVariant)
{
    return { backgroundVariant, { 659.0f }, (float) (layout::presetBar.getX() - titleGap), nullptr };
}
} // namespace orl::corv
