/*
 * Keeps the pressed and interactable state of a widget and shows it as a tint or a scale. Pointer
 * and lifecycle events change the flags and then call UpdateVisual, which works out the look from
 * them.
 */
#include "engine/ui/Selectable.h"

namespace engine::ui
{

Graphic* Selectable::Target() const
{
    return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool _interactable)
{
    canInteract = _interactable;
    if (!canInteract)
    {
        // Otherwise the widget would look pressed again as soon as it is made interactable.
        pressed = false;
    }
    UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData& /*_event*/)
{
    if (!IsInteractable())
    {
        return;
    }
    pressed = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& /*_event*/)
{
    pressed = false;
    UpdateVisual();
}

void Selectable::Awake()
{
    UpdateVisual();
}

void Selectable::OnEnable()
{
    pressed = false;
    UpdateVisual();
}

void Selectable::OnDisable()
{
    pressed = false;
    UpdateVisual();
}

void Selectable::UpdateVisual()
{
    const bool on = pressed && IsInteractable();
    if (transition == Transition::Scale)
    {
        Transform& t = gameObject().transform();
        // The scaled flag lets restScale be captured once per press. Capturing it again while
        // shrunk would store 0.94 as the rest size and shrink the object to about 0.88.
        if (on && !scaled)
        {
            restScale = t.localScale();
            t.SetLocalScale(restScale * pressedScale);
            scaled = true;
        }
        else if (!on && scaled)
        {
            t.SetLocalScale(restScale);
            scaled = false;
        }
    }
    if (Graphic* g = Target())
    {
        Color tint = colors.normal;
        if (transition == Transition::ColorTint)
        {
            tint = !canInteract ? colors.disabled : (on ? colors.pressed : colors.normal);
        }
        else if (!canInteract)
        {
            // The disabled tint applies whatever the transition is.
            tint = colors.disabled;
        }
        g->SetTint(tint);
    }
}

} // namespace engine::ui
