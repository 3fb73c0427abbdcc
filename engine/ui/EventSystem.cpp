/*
 * Turns the frame's touches and wheel movement into handler calls on scene objects. ProcessInput
 * keeps one PointerState per finger id in the pointers map and takes it through Press, Move and
 * Release. Press and Move raycast the active canvases and store the object hit, and Release judges
 * the click by the last one stored. Handlers are found by climbing from the hit object through its
 * parents. Targets are kept as handles and read again between steps, because a handler may change
 * the tree.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <set>

namespace engine::ui
{

namespace
{
// Only active, enabled components count, so an object whose handler is disabled is passed over and
// an ancestor can take the event instead.
template <class I> bool HasHandler(const GameObject& _object)
{
    for (const auto& c : _object.components())
    {
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
        {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of the kind.
template <class I> GameObject* FindHandlerObject(GameObject* _start)
{
    for (GameObject* o = _start; o; o = o->parent())
    {
        if (HasHandler<I>(*o))
        {
            return o;
        }
    }
    return nullptr;
}

// Calls every active handler of the kind on the object. Handlers may change the tree, so
// the behaviours are collected first and checked again before each call.
template <class I, class Fn> void Execute(GameObject* _object, Fn&& _call)
{
    // Lets callers pass the result of a failed search straight in, as Scroll does.
    if (!_object)
    {
        return;
    }
    std::vector<Handle<Behaviour>> targets;
    for (const auto& c : _object->components())
    {
        if (dynamic_cast<I*>(c.get()))
        {
            targets.emplace_back(c.get());
        }
    }
    for (const Handle<Behaviour>& t : targets)
    {
        if (Behaviour* b = t.get(); b && b->isActiveAndEnabled())
        {
            // The cast cannot give null here: targets holds only components for which the same
            // cast succeeded above.
            _call(*dynamic_cast<I*>(b));
        }
    }
}
} // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current()
{
    return CurrentInstance<EventSystem>::Current();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 _screenPoint)
{
    std::vector<GameObject*> result;
    const std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
    // Canvases are taken from the back of the list so that the topmost one fills the front of
    // result; this relies on the list running from bottom to top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        std::vector<GameObject*> hits; // drawing order
        auto visit = [&hits, _screenPoint](GameObject& _object, const detail::WalkClip& _clip)
        {
            // A point outside the mask misses the object even where its own graphic would contain
            // it.
            if (_clip.clipped && !_clip.rect.Contains(_screenPoint))
            {
                return;
            }
            for (const auto& c : _object.components())
            {
                if (!detail::KindOf(*c).graphic)
                {
                    continue;
                }
                const Graphic* g = detail::AsGraphic(*c);
                if (g->enabled() && g->raycastTarget && g->HitTest(_screenPoint))
                {
                    // Leaving after the first hit lists an object once, even when several of its
                    // graphics contain the point.
                    hits.push_back(&_object);
                    return;
                }
            }
        };
        detail::WalkCanvasTree((*it)->gameObject(), detail::WalkClip{}, visit, true);
        // Appending in reverse puts the last drawn first: hits drawn as A, B, C are added as C, B,
        // A.
        result.insert(result.end(), hits.rbegin(), hits.rend());
    }
    return result;
}

GameObject* EventSystem::RaycastTopmost(Vector2 _screenPoint)
{
    const std::vector<GameObject*> hits = RaycastAll(_screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::pressedObject(int _pointerId) const
{
    const auto it = pointers.find(_pointerId);
    return it == pointers.end() ? nullptr : it->second.press.get();
}

GameObject* EventSystem::draggedObject(int _pointerId) const
{
    const auto it = pointers.find(_pointerId);
    return it == pointers.end() ? nullptr : it->second.drag.get();
}

// Refreshes the targets that handlers read in the event data from the handles. It has to run again
// after handlers that may have destroyed or released a target, before the data goes to the next
// ones.
void EventSystem::Prepare(PointerState& _state) const
{
    _state.data.pointerPress = _state.press.get();
    _state.data.pointerDrag = _state.drag.get();
    _state.data.pointerCurrentRaycast = _state.over.get();
}

void EventSystem::Press(PointerState& _state)
{
    PointerEventData& d = _state.data;
    d.pressPosition = d.position;
    d.delta = Vector2(0.0f);
    d.eligibleForClick = true;
    // Set before any handler runs, so that OnInitializePotentialDrag can clear it; the drag then
    // begins on the next Move, even if the finger has not moved.
    d.useDragThreshold = true;
    d.dragging = false;
    GameObject* hit = RaycastTopmost(d.position);
    _state.over = hit;

    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    // With no pointer-down handler, the nearest click handler becomes the press, so an object that
    // only handles clicks can still be clicked. It gets no OnPointerDown, since down stays null.
    GameObject* press = down ? down : FindHandlerObject<IPointerClickHandler>(hit);
    GameObject* drag = FindHandlerObject<IDragHandler>(hit);
    _state.press = press;
    _state.drag = drag;
    Prepare(_state);
    Execute<IPointerDownHandler>(down, [&d](IPointerDownHandler& _h) { _h.OnPointerDown(d); });
    Prepare(_state);
    // Read from the handle again, not from the local drag, because OnPointerDown may have
    // destroyed the object.
    Execute<IInitializePotentialDragHandler>(_state.drag.get(), [&d](IInitializePotentialDragHandler& _h)
                                             { _h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& _state)
{
    PointerEventData& d = _state.data;
    _state.over = RaycastTopmost(d.position);
    Prepare(_state);
    if (_state.drag && !d.dragging)
    {
        // A density below 1 counts as 1. With the default of 10, a scale of 2 asks for 20 pixels
        // and a scale of 0.5 still asks for 10.
        const float threshold = dragThreshold * std::max(1.0f, Screen::dpiScale());
        // Measured in a straight line from the press point, so small jitter around it does not add
        // up to a drag.
        const bool farEnough = glm::length(d.position - d.pressPosition) >= threshold;
        if (!d.useDragThreshold || farEnough)
        {
            d.dragging = true;
            Execute<IBeginDragHandler>(_state.drag.get(), [&d](IBeginDragHandler& _h) { _h.OnBeginDrag(d); });
            // When one object is both pressed and dragged, it keeps its press and stays eligible
            // for a click on release.
            if (_state.press && _state.press.get() != _state.drag.get())
            {
                // The drag takes the pointer: the press ends without a click.
                Execute<IPointerUpHandler>(_state.press.get(),
                                           [&d](IPointerUpHandler& _h) { _h.OnPointerUp(d); });
                d.eligibleForClick = false;
                _state.press.Reset();
            }
            Prepare(_state);
        }
    }
    // Also runs in the frame the drag began, so the movement that crossed the threshold reaches
    // OnDrag right after OnBeginDrag. A finger at rest sends nothing.
    if (d.dragging && _state.drag && (d.delta.x != 0.0f || d.delta.y != 0.0f))
    {
        Execute<IDragHandler>(_state.drag.get(), [&d](IDragHandler& _h) { _h.OnDrag(d); });
    }
}

void EventSystem::Release(PointerState& _state, bool _allowClick)
{
    PointerEventData& d = _state.data;
    Prepare(_state);
    GameObject* press = _state.press.get();
    Execute<IPointerUpHandler>(press, [&d](IPointerUpHandler& _h) { _h.OnPointerUp(d); });
    if (_allowClick && press && d.eligibleForClick)
    {
        // The search climbs from the object under the pointer, so lifting over a child of the
        // pressed button still finds that button. If the nearest click handler is another object,
        // there is no click.
        GameObject* clickNow = FindHandlerObject<IPointerClickHandler>(_state.over.get());
        if (clickNow == press)
        {
            Execute<IPointerClickHandler>(press, [&d](IPointerClickHandler& _h) { _h.OnPointerClick(d); });
        }
    }
    if (d.dragging)
    {
        Prepare(_state);
        Execute<IEndDragHandler>(_state.drag.get(), [&d](IEndDragHandler& _h) { _h.OnEndDrag(d); });
    }
    d.dragging = false;
    d.eligibleForClick = false;
    _state.press.Reset();
    _state.drag.Reset();
}

void EventSystem::Scroll()
{
    const Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.x == 0.0f && wheel.y == 0.0f)
    {
        return;
    }
    PointerEventData d;
    // The wheel uses event data of its own, so scrolling leaves every finger's press and drag as
    // they are.
    d.pointerId = -1;
    d.position = Input::mousePosition();
    d.scrollDelta = wheel;
    GameObject* hit = RaycastTopmost(d.position);
    d.pointerCurrentRaycast = hit;
    Execute<IScrollHandler>(FindHandlerObject<IScrollHandler>(hit),
                            [&d](IScrollHandler& _h) { _h.OnScroll(d); });
}

void EventSystem::ProcessInput()
{
    // Finger ids reported this frame; a stored pointer that is not among them is released after
    // the loop.
    std::set<int> seen;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i)
    {
        const Touch t = Input::GetTouch(i);
        seen.insert(t.fingerId);
        auto it = pointers.find(t.fingerId);
        if (t.phase == TouchPhase::Began)
        {
            if (it != pointers.end())
            {
                Release(it->second, false); // a finger we missed lifting
            }
            PointerState& state = pointers[t.fingerId];
            state = PointerState{};
            state.data.pointerId = t.fingerId;
            state.data.position = t.position;
            Press(state);
            continue;
        }
        if (it == pointers.end())
        {
            continue; // went down before this system was there
        }
        PointerState& state = it->second;
        // Must be taken before position is overwritten: going from x 100 to x 104 gives a delta of
        // 4.
        state.data.delta = t.position - state.data.position;
        state.data.position = t.position;
        // Runs for a lifting finger too, so the object under it is current before Release decides
        // on the click.
        Move(state);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
        {
            Release(state, t.phase == TouchPhase::Ended);
            // Ends the life of state, which refers into this map entry, so nothing may use it
            // afterwards.
            pointers.erase(it);
        }
    }
    for (auto it = pointers.begin(); it != pointers.end();)
    {
        if (!seen.contains(it->first))
        {
            // The finger vanished without an end phase: its targets still get pointer up and end
            // of drag, but no click.
            Release(it->second, false);
            it = pointers.erase(it);
        }
        else
        {
            ++it;
        }
    }
    Scroll();
}

} // namespace engine::ui
