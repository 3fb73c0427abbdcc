#pragma once

// What a level asks of the overlay that lies over every scene: the loading panel it shows while a
// scene loads, and the game's time scale, which the overlay keeps. The overlay sits above this
// layer (game/ui/overlay) and implements it; while it is the live overlay it is `instance` here
// as well as under its own name. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Routine.h"

namespace jetwash
{

class LoadingOverlay : public engine::Behaviour
{
public:
    // Empty when no overlay is loaded (a level opened on its own in a test).
    static engine::Handle<LoadingOverlay> instance;

    virtual void SetTimeScale(int _res) = 0;
    // Fills the loading panel's bar, then loads scene _index; the caller starts it on one of its
    // own components.
    virtual engine::Routine FillSliderAndLoadScene(int _index) = 0;
    virtual void HideLoadingPanel() = 0;
};

} // namespace jetwash
