#pragma once

#include "ui/CorvaneToggleButton.h"

namespace orl::corv
{
/** The header's bypass pill: the toggle on the "bypass" parameter, captioned "Bypass". */
class CorvaneBypassButton : public CorvaneToggleButton
{
public:
    using CorvaneToggleButton::CorvaneToggleButton;
};
} // namespace orl::corv
