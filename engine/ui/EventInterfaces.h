#pragma once

// What the event system tells widgets about pointers (touches, and the mouse as touch 0).
// A behaviour receives an event by implementing the matching interface; the event goes to the
// topmost widget under the pointer and, when that object has no behaviour for it, up to the
// nearest ancestor that has one (so a label inside a button does not eat the button's click).

#include "engine/core/Math.h"

namespace engine
{

class GameObject;

struct PointerEventData
{
    int pointerId = 0;                 // the touch's finger id; -1 for the mouse wheel
    Vector2 position{0.0f, 0.0f};      // pixels, origin bottom-left
    Vector2 delta{0.0f, 0.0f};         // pixels moved since the previous frame
    Vector2 pressPosition{0.0f, 0.0f}; // where the pointer went down
    Vector2 scrollDelta{0.0f, 0.0f};   // wheel steps, +y away from the user
    // Valid during the callback only; the objects may be destroyed later.
    GameObject* pointerCurrentRaycast = nullptr; // topmost widget under the pointer now
    GameObject* pointerPress = nullptr;          // the object that took the press
    GameObject* pointerDrag = nullptr;           // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    // A drag begins once the pointer has moved this far from the press (the event system's
    // threshold); a drag handler can clear it in OnInitializePotentialDrag to begin at once.
    bool useDragThreshold = true;
};

class IEventSystemHandler
{
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerDownHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerDown(PointerEventData& _event) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerUp(PointerEventData& _event) = 0;
};

// Sent on release when the pointer is still over the object that took the press and no drag
// of another object took the pointer away.
class IPointerClickHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerClick(PointerEventData& _event) = 0;
};

class IInitializePotentialDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnInitializePotentialDrag(PointerEventData& _event) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnBeginDrag(PointerEventData& _event) = 0;
};

class IDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnDrag(PointerEventData& _event) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnEndDrag(PointerEventData& _event) = 0;
};

class IScrollHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnScroll(PointerEventData& _event) = 0;
};

} // namespace engine
