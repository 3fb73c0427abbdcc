#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine
{

void InputSystem::ProcessInput()
{
    Input::BeginFrame();
}

} // namespace engine
