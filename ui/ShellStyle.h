#pragma once

#include <vector>

namespace orl::corv
{
/** What differs between the plug-ins' editor shells: the backdrop's variant (its random seeds),
    the x positions of the header's vertical rules, the width the title and subtitle may take and
    the choice parameter of the header's mode selector. Each plug-in gives its own value. */
struct ShellStyle
{
    int backgroundVariant = 1;
    std::vector<float> headerRules;
    float titleWidth = 380.0f;
    /** The ID of the choice parameter the mode selector is bound to; no selector when null. */
    const char* modeParameterId = nullptr;

    /** A header with the mode selector: rules either side of the preset bar, and the title up to
        the selector. */
    static ShellStyle withModeSelector (int backgroundVariant, const char* modeParameterId);

    /** A header without one: the title may run up to the preset bar, and only the rule before the
        bypass button remains. */
    static ShellStyle withoutModeSelector (int backgroundVariant);
};
} // namespace orl::corv
