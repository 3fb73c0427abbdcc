/*
 * Turns pointer clicks into events while the control is interactable; the toggle stores its state
 * and updates its graphic before it tells the listeners, so they read the new value.
 */
#include "engine/ui/Button.h"

namespace engine::ui
{

void Button::OnPointerClick(PointerEventData& /*_event*/)
{
    if (IsInteractable())
    {
        onClick.Invoke();
    }
}

void Toggle::SetIsOn(bool _on, bool _notify)
{
    const bool changed = on != _on;
    on = _on;
    if (GameObject* g = graphic.get())
    {
        g->SetActive(on);
    }
    if (changed && _notify)
    {
        onValueChanged.Invoke(on);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*_event*/)
{
    if (IsInteractable())
    {
        SetIsOn(!on);
    }
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // Covers a graphic assigned since the last SetIsOn.
    if (GameObject* g = graphic.get())
    {
        g->SetActive(on);
    }
}

} // namespace engine::ui
