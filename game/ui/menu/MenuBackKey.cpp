/*
 * Polls the Escape key every frame and hands a press to the registered menu controller, if any.
 */
#include "game/ui/menu/MenuBackKey.h"

#include "engine/input/Input.h"
#include "game/ui/menu/MenuController.h"

namespace jetwash
{

void MenuBackKey::Update()
{
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && MenuController::instance)
    {
        MenuController::instance->BackPressed();
    }
}

} // namespace jetwash
