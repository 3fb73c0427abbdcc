#pragma once

// Escape, and the phone's back button (which the platform reports as Escape), in the main
// menu: each press is one step back through the live menu controller (BackPressed). Sits on an
// object of the menu scene that stays active whichever screen is on show.

#include "engine/core/Behaviour.h"

namespace jetwash
{

class MenuBackKey : public engine::Behaviour
{
public:
    void Update() override;
};

} // namespace jetwash
