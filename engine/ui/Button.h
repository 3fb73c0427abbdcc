#pragma once

// A button: onClick runs when a press on it is released over it, while it is interactable.
// Listeners can be added, removed and replaced at any time (RemoveAllListeners, then
// AddListener), also from inside a click.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class Button : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& _event) override;
};

// A switch that flips on each click; graphic (a check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler
{
public:
    UiEvent<bool> onValueChanged;
    Handle<GameObject> graphic;

    bool isOn() const { return on; }
    // Shows the change and, unless _notify is false, tells the listeners when it differs.
    void SetIsOn(bool _on, bool _notify = true);

    void OnPointerClick(PointerEventData& _event) override;
    void OnEnable() override;

private:
    bool on = false;
};

} // namespace engine::ui
