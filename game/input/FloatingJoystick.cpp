/*
 * Places the background under the finger on touch down and hides it again on lift.
 */
#include "game/input/FloatingJoystick.h"

#include "engine/ui/RectTransform.h"

namespace jetwash
{

void FloatingJoystick::Start()
{
    BaseJoystick::Start();
    SetBackgroundShown(false);
}

void FloatingJoystick::OnPointerDown(engine::PointerEventData& _event)
{
    if (background)
    {
        // Must precede the base call, which measures the drag from the background's position; a
        // fresh touch then reads about zero.
        background->SetAnchoredPosition(ScreenPointToAnchoredPosition(_event.position));
    }
    SetBackgroundShown(true);
    BaseJoystick::OnPointerDown(_event);
}

void FloatingJoystick::OnPointerUp(engine::PointerEventData& _event)
{
    SetBackgroundShown(false);
    BaseJoystick::OnPointerUp(_event);
}

} // namespace jetwash
