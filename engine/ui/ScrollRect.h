#pragma once

// A scroll view: a viewport (usually carrying a RectMask2D) and a content rectangle, a direct
// child of the viewport at scale 1 (moves are measured in the viewport's units), that a
// finger drags along the enabled axes. The references are not owned. The drag follows the finger
// one to one; past the content's ends it stretches like rubber (Elastic) and springs back
// when released, stops dead (Clamped) or goes on (Unrestricted). After a release the content
// keeps gliding with the finger's speed and slows down (inertia). Content smaller than the
// viewport rests against its top (vertical) and left (horizontal) edges. The mouse wheel
// scrolls by scrollSensitivity canvas units a step.
// Buttons inside the content still take taps: a press becomes a scroll only once the finger
// has moved the event system's drag threshold, and then the button lets go without a click.
// Motion runs in LateUpdate on unscaled time (lists scroll in a paused game too). Cost per
// frame: constant (four corners of two rectangles).

#include "engine/core/Behaviour.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

enum class MovementType
{
    Unrestricted,
    Elastic,
    Clamped
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
public:
    Handle<RectTransform> content;
    // The visible window; this object's own rectangle when empty.
    Handle<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // seconds the spring back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    float scrollSensitivity = 40.0f; // canvas units per wheel step

    // Called with the normalised position whenever the content moves.
    UiEvent<Vector2> onValueChanged;

    // 0 = left / bottom end shown, 1 = right / top end shown; 0 on an axis the content does
    // not overflow. Setting moves the content at once (clamped to 0..1).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 _position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float _value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }

    Vector2 velocity() const { return speed; }
    void StopMovement() { speed = Vector2(0.0f); }
    bool isDragging() const { return dragging; }

    void OnInitializePotentialDrag(PointerEventData& _event) override;
    void OnBeginDrag(PointerEventData& _event) override;
    void OnDrag(PointerEventData& _event) override;
    void OnEndDrag(PointerEventData& _event) override;
    void OnScroll(PointerEventData& _event) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds
    {
        UiRect view;    // viewport-local canvas units
        UiRect content; // the content in the same space
    };

    RectTransform* View() const;
    bool Measure(Bounds& _bounds) const;
    // How far the content must move to be back inside its limits.
    Vector2 OutOfBounds(const Bounds& _bounds, Vector2 _extraShift) const;
    bool LocalPoint(Vector2 _screen, Vector2& _local) const;
    void MoveContentTo(Vector2 _anchoredPosition);

    bool dragging = false;
    int dragPointer = -1;
    Vector2 pointerStart{0.0f};
    Vector2 contentStart{0.0f};
    Vector2 speed{0.0f};
    Vector2 lastPosition{0.0f};
    bool hasLastPosition = false;
};

} // namespace engine::ui
