/*
 * Runs Input once per world frame and frees the cursor at frame end when a scene load is pending.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine
{

void InputSystem::ProcessInput()
{
    Input::BeginFrame();
}

void InputSystem::EndOfFrame()
{
    World* world = World::Current();
    if (Input::cursorLocked() && world && world->scenes().isLoadPending())
    {
        Input::SetCursorLocked(false);
    }
}

} // namespace engine
