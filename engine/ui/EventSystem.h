#pragma once

// Sends touches (and the mouse, which Input turns into touch 0) to the UI. Add one to the
// world after the InputSystem, so its ProcessInput (frame step 4) sees this frame's touches:
//   engine::InputSystem input; engine::ui::EventSystem events;
//   world.AddSystem(input); world.AddSystem(events);
// Per pointer id, each frame:
//   Began          - the topmost raycast-target graphic under the point (highest canvas sort
//                    order first, then last in drawing order) takes the press: pointer down
//                    goes to the nearest object up from it that handles it; a drag handler up
//                    from it is found for the pointer too (and told OnInitializePotentialDrag);
//   Moved          - once the pointer has moved dragThreshold pixels from the press (or at
//                    once if the handler cleared useDragThreshold) the drag begins; a press on
//                    another object than the drag's is then released without a click (a
//                    button in a scroll list); drag events follow while it moves;
//   Ended/Canceled - pointer up to the pressed object, a click when it ended over the same
//                    object and no drag took it away, then end of drag.
// Each pointer keeps its own targets, so two fingers drag two widgets at once. The mouse
// wheel scrolls the scroll handler under the mouse. Owned by whoever adds it (the runner, a
// test); the newest alive one is Current(). Main thread only. Cost per frame: one raycast per
// live touch, each linear in the widgets of the active canvases.

#include "engine/base/CurrentInstance.h"
#include "engine/scene/World.h"
#include "engine/ui/EventInterfaces.h"

#include <map>
#include <vector>

namespace engine::ui
{

class EventSystem final : public FrameSystem
{
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    // How far a finger moves before a press becomes a drag: points, so pixels times the
    // screen's density (a finger is as wide on a sharp phone screen as on a plain one).
    float dragThreshold = 10.0f;

    void ProcessInput() override;

    // Objects of the raycast-target graphics under the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 _screenPoint);
    static GameObject* RaycastTopmost(Vector2 _screenPoint);

    // The object pressed / dragged by the pointer now, or nullptr.
    GameObject* pressedObject(int _pointerId) const;
    GameObject* draggedObject(int _pointerId) const;

private:
    struct PointerState
    {
        PointerEventData data;
        Handle<GameObject> press;
        Handle<GameObject> drag;
        Handle<GameObject> over;
    };

    void Press(PointerState& _state);
    void Move(PointerState& _state);
    void Release(PointerState& _state, bool _allowClick);
    void Scroll();
    void Prepare(PointerState& _state) const;

    std::map<int, PointerState> pointers;
    CurrentInstance<EventSystem> registration{*this};
};

} // namespace engine::ui
