/*
 * Scrolls a content rectangle behind a viewport by changing its anchored position, in response to
 * drags, the wheel, normalised positions set from code and a step in LateUpdate. These paths
 * measure both rectangles in viewport-local units, work out a target and hand it to MoveContentTo,
 * which moves the content and tells the listeners. OutOfBounds supplies the correction that the
 * drag, wheel and frame step apply according to the movement type. While a drag lasts, LateUpdate
 * only samples the speed; after the release it uses that speed to glide, or springs the content
 * back.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine::ui
{

namespace
{
// How far a rubber band lets the content go when pulled _overshoot past its end: less and
// less the further it is pulled, never more than the viewport.
float RubberDelta(float _overshoot, float _viewSize)
{
    // Written as a negated test so that not-a-number is turned away along with zero and negative
    // sizes, before the division below.
    if (!(_viewSize > 0.0f))
    {
        return 0.0f;
    }
    // Pulled 100 past the end of a 100-unit viewport, the content goes 1 - 1/1.55 of the viewport,
    // about 35.5 units.
    const float magnitude = (1.0f - 1.0f / (std::fabs(_overshoot) * 0.55f / _viewSize + 1.0f)) * _viewSize;
    return std::copysign(magnitude, _overshoot);
}

UiRect Shifted(UiRect _rect, Vector2 _shift)
{
    _rect.x += _shift.x;
    _rect.y += _shift.y;
    return _rect;
}
} // namespace

RectTransform* ScrollRect::View() const
{
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

// Boxes the content's four corners in the viewport's local space. On false the callers leave the
// content where it is, and _bounds may be only partly filled.
bool ScrollRect::Measure(Bounds& _bounds) const
{
    const RectTransform* view = View();
    const RectTransform* moving = content.get();
    if (!view || !moving)
    {
        return false;
    }
    _bounds.view = view->rect();
    Vector3 corners[4];
    moving->GetWorldCorners(corners);
    Vector2 low(1e30f);
    Vector2 high(-1e30f);
    for (const Vector3& c : corners)
    {
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, {c.x, c.y}, local))
        {
            return false;
        }
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    _bounds.content = {low.x, low.y, high.x - low.x, high.y - low.y};
    return true;
}

// _extraShift lets a move be tested before it is made. The result is the correction to add on top
// of that shift, and 0 on an axis that is not enabled.
Vector2 ScrollRect::OutOfBounds(const Bounds& _bounds, Vector2 _extraShift) const
{
    const UiRect& v = _bounds.view;
    const UiRect c = Shifted(_bounds.content, _extraShift);
    Vector2 offset(0.0f);
    if (horizontal)
    {
        if (c.width <= v.width || c.x > v.x)
        {
            offset.x = v.x - c.x; // short content rests against the left edge
        }
        else if (c.xMax() < v.xMax())
        {
            // With a viewport from 0 to 100 and content from -150 to 50, the gap on the right
            // gives +50, which brings the right edges together.
            offset.x = v.xMax() - c.xMax();
        }
    }
    if (vertical)
    {
        if (c.height <= v.height || c.yMax() < v.yMax())
        {
            offset.y = v.yMax() - c.yMax(); // short content rests against the top edge
        }
        else if (c.y > v.y)
        {
            offset.y = v.y - c.y;
        }
    }
    return offset;
}

bool ScrollRect::LocalPoint(Vector2 _screen, Vector2& _local) const
{
    const RectTransform* view = View();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, _screen, _local);
}

void ScrollRect::MoveContentTo(Vector2 _anchoredPosition)
{
    RectTransform* moving = content.get();
    // LateUpdate comes through here even when nothing moves, so an unchanged position must return
    // before the listeners are called.
    if (!moving || moving->anchoredPosition() == _anchoredPosition)
    {
        return;
    }
    moving->SetAnchoredPosition(_anchoredPosition);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const
{
    Bounds b;
    if (!Measure(b))
    {
        return Vector2(0.0f);
    }
    const float hiddenX = b.content.width - b.view.width;
    const float hiddenY = b.content.height - b.view.height;
    // With content 300 and a viewport 100 wide, 200 units are hidden; a content edge 50 units
    // before the viewport's gives 50 / 200 = 0.25.
    return {hiddenX > 0.0f ? std::clamp((b.view.x - b.content.x) / hiddenX, 0.0f, 1.0f) : 0.0f,
            hiddenY > 0.0f ? std::clamp((b.view.y - b.content.y) / hiddenY, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 _position)
{
    Bounds b;
    RectTransform* moving = content.get();
    if (!moving || !Measure(b))
    {
        return;
    }
    const Vector2 target = glm::clamp(_position, Vector2(0.0f), Vector2(1.0f));
    Vector2 shift(0.0f);
    const float hiddenX = b.content.width - b.view.width;
    const float hiddenY = b.content.height - b.view.height;
    if (hiddenX > 0.0f)
    {
        // The inverse of normalizedPosition(): finds where the content's low edge should be and
        // shifts by the difference. An axis without hidden content keeps a shift of 0.
        shift.x = (b.view.x - target.x * hiddenX) - b.content.x;
    }
    if (hiddenY > 0.0f)
    {
        shift.y = (b.view.y - target.y * hiddenY) - b.content.y;
    }
    // Otherwise a glide still under way would carry the content off the position just set.
    speed = Vector2(0.0f);
    MoveContentTo(moving->anchoredPosition() + shift);
}

void ScrollRect::SetVerticalNormalizedPosition(float _value)
{
    // Reading x back keeps the horizontal place, except that content stretched past a horizontal
    // end is put back on that end.
    SetNormalizedPosition({normalizedPosition().x, _value});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*_event*/)
{
    speed = Vector2(0.0f); // a finger on a gliding list stops it
}

void ScrollRect::OnBeginDrag(PointerEventData& _event)
{
    // The dragging test has to come first: LocalPoint writes pointerStart, and a second finger
    // must not overwrite the start of the running drag.
    if (dragging || !content || !LocalPoint(_event.position, pointerStart))
    {
        return;
    }
    dragging = true;
    dragPointer = _event.pointerId;
    contentStart = content->anchoredPosition();
    // The first speed sample must not be measured from where an earlier drag ended.
    hasLastPosition = false;
}

void ScrollRect::OnDrag(PointerEventData& _event)
{
    Vector2 local;
    Bounds b;
    if (!dragging || _event.pointerId != dragPointer || !content || !LocalPoint(_event.position, local) ||
        !Measure(b))
    {
        return;
    }
    const Vector2 current = content->anchoredPosition();
    // Counted from the start of the drag and not from the last event, so rubber stretch does not
    // add up and the content returns exactly with the finger.
    Vector2 target = contentStart + (local - pointerStart);
    if (!horizontal)
    {
        target.x = current.x;
    }
    if (!vertical)
    {
        target.y = current.y;
    }
    // The bounds were measured at the current position, so the shift to test is relative to that,
    // not to contentStart.
    const Vector2 offset = OutOfBounds(b, target - current);
    for (int a = 0; a < 2; ++a)
    {
        if (offset[a] == 0.0f)
        {
            continue;
        }
        if (movementType == MovementType::Clamped)
        {
            target[a] += offset[a];
        }
        else if (movementType == MovementType::Elastic)
        {
            // Goes back to the edge and then out again by the rubber amount: an offset of -100 in
            // a 100-unit viewport changes the target by -100 + 35.5, leaving 35.5 units of
            // stretch.
            target[a] += offset[a] - RubberDelta(offset[a], b.view.size()[a]);
        }
    }
    MoveContentTo(target);
}

void ScrollRect::OnEndDrag(PointerEventData& _event)
{
    // Another finger lifting does not end the drag. The speed is left as it is for the glide.
    if (_event.pointerId == dragPointer)
    {
        dragging = false;
        dragPointer = -1;
    }
}

void ScrollRect::OnScroll(PointerEventData& _event)
{
    Bounds b;
    if (!content || !Measure(b))
    {
        return;
    }
    // The wheel turned away from the user shows what lies above (or to the left).
    Vector2 shift(0.0f);
    if (vertical)
    {
        shift.y = -_event.scrollDelta.y * scrollSensitivity;
    }
    if (horizontal)
    {
        // When only the horizontal axis scrolls, an ordinary vertical wheel drives it as well.
        shift.x = (vertical ? _event.scrollDelta.x : _event.scrollDelta.x + _event.scrollDelta.y) *
                  scrollSensitivity;
    }
    if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    {
        shift += OutOfBounds(b, shift); // the wheel never stretches the list
    }
    speed = Vector2(0.0f);
    MoveContentTo(content->anchoredPosition() + shift);
}

void ScrollRect::LateUpdate()
{
    const float dt = Time::unscaledDeltaTime();
    Bounds b;
    // A frame without elapsed time must stop here, as the speed below is a distance divided by dt.
    if (!content || !(dt > 0.0f) || !Measure(b))
    {
        return;
    }
    const Vector2 position = content->anchoredPosition();
    if (dragging)
    {
        if (inertia && hasLastPosition)
        {
            const Vector2 now = (position - lastPosition) / dt;
            // Blends towards the newest speed to even out jitter: a 0.016 s frame takes over 16%
            // of the difference, one of 0.1 s or longer all of it. A finger held still before
            // lifting therefore lets the speed die away.
            speed += (now - speed) * std::min(1.0f, dt * 10.0f);
        }
        lastPosition = position;
        hasLastPosition = true;
        return;
    }
    const Vector2 offset = OutOfBounds(b, Vector2(0.0f));
    Vector2 target = position;
    for (int a = 0; a < 2; ++a)
    {
        if (movementType == MovementType::Elastic && offset[a] != 0.0f)
        {
            // Spring back: close most of the gap within about `elasticity` seconds.
            const float rate = 3.0f / std::max(1e-3f, elasticity);
            // The exponential makes the spring independent of the frame rate. At elasticity 0.1
            // the rate is 30, so 0.1 s closes about 95% of the gap.
            const float step = offset[a] * (1.0f - std::exp(-rate * dt));
            // Within half a unit of the edge it lands exactly, which ends the approach and the
            // change events with it.
            target[a] += std::fabs(offset[a] - step) < 0.5f ? offset[a] : step;
            speed[a] = 0.0f;
        }
        else if (inertia && speed[a] != 0.0f)
        {
            // Raising to the power dt leaves the same share of speed after a second at any frame
            // rate.
            speed[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            // Below one unit a second the glide ends, as the decay alone would only creep towards
            // zero.
            if (std::fabs(speed[a]) < 1.0f)
            {
                speed[a] = 0.0f;
            }
            target[a] += speed[a] * dt;
        }
        else
        {
            speed[a] = 0.0f;
        }
    }
    if (movementType == MovementType::Clamped)
    {
        // Tested after the glide step, so a fast glide stops at the edge within the same frame;
        // only the blocked axis loses its speed.
        const Vector2 back = OutOfBounds(b, target - position);
        target += back;
        for (int a = 0; a < 2; ++a)
        {
            if (back[a] != 0.0f)
            {
                speed[a] = 0.0f;
            }
        }
    }
    MoveContentTo(target);
}

void ScrollRect::OnDisable()
{
    // OnBeginDrag refuses to start while this flag is set, so one left over from an interrupted
    // drag would block the next.
    dragging = false;
    dragPointer = -1;
    speed = Vector2(0.0f);
}

} // namespace engine::ui
