#pragma once

// The base of pressable widgets: the interactable flag and press feedback on a target
// graphic (its own Graphic unless set): a colour tint (normal / pressed / disabled) through
// the graphic's tint, which leaves the graphic's own colour alone, or a scale of the object
// while pressed. A widget that is not interactable shows the disabled tint and ignores presses
// (it still takes the hit, so nothing below it reacts).

#include "engine/core/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine::ui
{

enum class Transition
{
    None,
    ColorTint,
    Scale
};

struct ColorBlock
{
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler
{
public:
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    float pressedScale = 0.94f;
    Handle<Graphic> targetGraphic;

    bool interactable() const { return canInteract; }
    void SetInteractable(bool _interactable);
    // Interactable, and the component active and enabled.
    bool IsInteractable() const { return canInteract && isActiveAndEnabled(); }
    bool isPressed() const { return pressed; }

    void OnPointerDown(PointerEventData& _event) override;
    void OnPointerUp(PointerEventData& _event) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateVisual();

private:
    Graphic* Target() const;

    bool canInteract = true;
    bool pressed = false;
    bool scaled = false;
    Vector3 restScale{1.0f};
};

} // namespace engine::ui
