#pragma once

// Lets the player skip a level's start or end cut-scene: a tap anywhere (a finger or the left
// mouse button going down, also once a touch screen is in use), Space, Escape or the pad's A plays the
// running clip to its end at once through the cut-scene manager on the same object. Nothing is skipped while
// a consent dialog or an advert is up, so the tap that closes one does not skip as well.
//
// It acts in LateUpdate, after every Update of the frame: a key that skips the start cut-scene
// has then already been read by the HUD, which was still hidden, so it does not also press a
// HUD control once play begins. Main thread only; a few input reads a frame.

#include "engine/core/Behaviour.h"

namespace jetwash
{

class CutSceneSkip : public engine::Behaviour
{
public:
    void LateUpdate() override;

    // This frame's input asks for a skip.
    static bool SkipAsked();
};

} // namespace jetwash
