#pragma once

// Plugs Input into the world's frame: ProcessInput() turns the events that arrived since the
// previous frame into this frame's touches and keys (Input::BeginFrame). At the end of a
// frame that asked for a scene load it releases the cursor lock, so the next scene (a menu,
// say) never starts with the pointer hidden. Add it to the world before the UI's system.
// Owned by whoever adds it (the runner, a test); one per world.

#include "engine/scene/World.h"

namespace engine
{

class InputSystem final : public FrameSystem
{
public:
    void ProcessInput() override;
    void EndOfFrame() override;
};

} // namespace engine
