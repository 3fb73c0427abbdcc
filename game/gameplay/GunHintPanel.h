#pragma once

// The update-gun hint a level offers when its dirt is stronger than the gun in hand. The gun
// inventory sits above this layer (game/ui/inventory) and implements it; the level controller
// starts the hint and the HUD stops it through `instance`. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace jetwash
{

class GunHintPanel : public engine::Behaviour
{
public:
    // Empty when no gun inventory is loaded (a level opened on its own in a test).
    static engine::Handle<GunHintPanel> instance;

    // Shows the hint after _showTime seconds, and again every 5; every call adds one more,
    // and StopInvokeGunUpdateMethod ends them all.
    virtual void StartShowUpdateGunHintPanel(int _showTime) = 0;
    virtual void StopInvokeGunUpdateMethod() = 0;
};

} // namespace jetwash
