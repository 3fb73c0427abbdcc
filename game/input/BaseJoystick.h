#pragma once

// The on-screen movement stick: a touch that goes down on the control and drags moves the
// handle inside the background, and the finger's offset from the background's centre becomes a
// two-axis input in -1..1, with a dead zone, an optional single axis and optional snapping to
// -1, 0 or 1. The kinds (fixed, floating, dynamic, variable) override the drag step and what
// happens to the background on touch down and up.
// Lives on a UI object inside a canvas; `background` and `handle` are designer references to
// rectangles of the control's own tree (not owned). Main thread only; reading an axis costs a
// few float operations.

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/EventInterfaces.h"
#include "game/input/JoystickTypes.h"

namespace engine
{
class GameObject;
}

namespace engine::ui
{
class Canvas;
class RectTransform;
} // namespace engine::ui

namespace jetwash
{

class BaseJoystick : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler
{
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::Handle<engine::ui::RectTransform> background;
    engine::Handle<engine::ui::RectTransform> handle;

    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }

    float HandleRange() const { return handleRange; }
    void HandleRange(float _value);
    float DeadZone() const { return deadZone; }
    void DeadZone(float _value);

    void Start() override;
    void OnPointerDown(engine::PointerEventData& _event) override;
    void OnDrag(engine::PointerEventData& _event) override;
    void OnPointerUp(engine::PointerEventData& _event) override;

    // Ends the stick's input without ending the touch: a finger that keeps dragging moves it
    // again. Used before a full-screen advert.
    void StopDrag();

    // Input from elsewhere (the desktop's keys, a pad's stick), set every frame by whoever
    // feeds it: while no finger drags the stick, the axes read this value (length limited to
    // 1, the axis option and dead zone applied as to a drag) and the handle is drawn there. A
    // finger's drag wins and ignores it; once the finger lifts, the next call counts again.
    void SetExternalInput(engine::Vector2 _value);
    bool isDragging() const { return dragging; }

protected:
    // The drag step after the raw input is known; `input` holds it and may be changed here.
    virtual void HandleInput(float _magnitude, engine::Vector2 _normalised, engine::Vector2 _radius,
                             engine::GameObject* _cam);
    // A screen point as an anchored position of the background within the control's rectangle;
    // (0, 0) when the point cannot be converted.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 _screenPosition) const;
    void SetBackgroundShown(bool _shown);

    engine::Handle<engine::ui::RectTransform> baseRect;
    engine::Handle<engine::ui::Canvas> canvas;
    engine::Handle<engine::GameObject> cam; // the canvas's camera object in camera mode
    engine::Vector2 input{0.0f, 0.0f};

private:
    float SnapFloat(float _value, AxisOptions _snapAxis) const;
    void ResetInput();

    bool dragging = false; // a finger went down on the stick and has not lifted (or been stopped)
};

} // namespace jetwash
