/*
 * Turns anchors, pivot, anchored position and size delta into Transform positions, and reads the
 * resulting rectangle back in local or screen space. The setters store their values and end in
 * SyncTransform, which places this object first and then walks down its subtree. Sizes are not
 * stored: size() recurses up through parentRect() when the anchors are apart, so a changed parent
 * shows in its children's sizes at once, but their Transforms move only on a sync.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <limits>

namespace engine::ui
{

void RectTransform::SetAnchors(Vector2 _min, Vector2 _max)
{
    minAnchor = _min;
    maxAnchor = _max;
    SyncTransform();
}

void RectTransform::SetPivot(Vector2 _pivot)
{
    pivotPoint = _pivot;
    SyncTransform();
}

void RectTransform::SetAnchoredPosition(Vector2 _position)
{
    anchored = _position;
    SyncTransform();
}

void RectTransform::SetSizeDelta(Vector2 _size)
{
    delta = _size;
    SyncTransform();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis _axis, float _size)
{
    const int a = static_cast<int>(_axis);
    RectTransform* parent = parentRect();
    const float parentSize = parent ? parent->size()[a] : 0.0f;
    // Solves size() for the delta: with a parent 400 wide, anchors 0 to 1 and _size 300, the delta
    // is 300 - 400 = -100. Without a parent rectangle the delta is simply _size.
    delta[a] = _size - parentSize * (maxAnchor[a] - minAnchor[a]);
    SyncTransform();
}

void RectTransform::Set(Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot, Vector2 _anchoredPosition,
                        Vector2 _sizeDelta)
{
    minAnchor = _anchorMin;
    maxAnchor = _anchorMax;
    pivotPoint = _pivot;
    anchored = _anchoredPosition;
    delta = _sizeDelta;
    SyncTransform();
}

Vector2 RectTransform::size() const
{
    const Vector2 span = maxAnchor - minAnchor;
    Vector2 parentSize(0.0f);
    // With both anchors at one point the size is the delta alone, so the walk up the parents stops
    // here.
    if (span.x != 0.0f || span.y != 0.0f)
    {
        if (const RectTransform* parent = parentRect())
        {
            parentSize = parent->size();
        }
    }
    return parentSize * span + delta;
}

UiRect RectTransform::rect() const
{
    const Vector2 s = size();
    return {-pivotPoint.x * s.x, -pivotPoint.y * s.y, s.x, s.y};
}

Vector2 RectTransform::PivotInParent() const
{
    Vector2 parentSize(0.0f);
    Vector2 parentPivot(0.5f);
    if (const RectTransform* parent = parentRect())
    {
        parentSize = parent->size();
        parentPivot = parent->pivotPoint;
    }
    // Positions here are measured from the parent's pivot. For a parent 400 wide with pivot 0.5
    // the left edge is -200; anchors 0 and 1 span -200 to 200, pivot 0.25 picks -100, and an
    // anchored x of 10 gives -90.
    const Vector2 parentMin = -parentPivot * parentSize;
    const Vector2 anchorLow = parentMin + minAnchor * parentSize;
    const Vector2 anchorHigh = parentMin + maxAnchor * parentSize;
    return anchorLow + (anchorHigh - anchorLow) * pivotPoint + anchored;
}

void RectTransform::GetWorldCorners(Vector3 _corners[4]) const
{
    const UiRect r = rect();
    const Transform& t = gameObject().transform();
    _corners[0] = t.TransformPoint({r.x, r.y, 0.0f});
    _corners[1] = t.TransformPoint({r.x, r.yMax(), 0.0f});
    _corners[2] = t.TransformPoint({r.xMax(), r.yMax(), 0.0f});
    _corners[3] = t.TransformPoint({r.xMax(), r.y, 0.0f});
}

UiRect RectTransform::screenRect() const
{
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = std::numeric_limits<float>::max();
    float y0 = x0;
    float x1 = -x0;
    float y1 = -x0;
    for (const Vector3& p : c)
    {
        // Taking the extremes of all four corners keeps width and height from going negative when
        // a scale flips the rectangle.
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform* RectTransform::parentRect() const
{
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
    {
        if (RectTransform* r = detail::FindRect(*p))
        {
            return r;
        }
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const
{
    Canvas* found = nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
    {
        if (Canvas* c = detail::FindCanvas(*o))
        {
            // The walk goes on after a match, so the outermost canvas wins over nested ones.
            found = c;
        }
    }
    return found;
}

void RectTransform::SyncSelf()
{
    // Only this object's own placement is skipped; SyncTransform still goes on to the descendants.
    if (drivenByCanvas)
    {
        return;
    }
    Transform& t = gameObject().transform();
    const Vector2 p = PivotInParent();
    GameObject* directParent = gameObject().parent();
    RectTransform* parent = parentRect();
    if (parent && directParent && !detail::FindRect(*directParent))
    {
        // A plain object sits between: place through world space.
        const Vector3 world = parent->gameObject().transform().TransformPoint({p.x, p.y, 0.0f});
        if (t.position() != world)
        {
            t.SetPosition(world);
        }
        return;
    }
    // The layout drives x and y only; the z already set on the Transform is kept.
    const Vector3 local(p.x, p.y, t.localPosition().z);
    if (t.localPosition() != local)
    {
        t.SetLocalPosition(local);
    }
}

void RectTransform::SyncChildrenOf(GameObject& _object)
{
    for (int i = 0; i < _object.childCount(); ++i)
    {
        GameObject& c = *_object.child(i);
        if (RectTransform* r = detail::FindRect(c))
        {
            // Placed before its own descendants, because one below a plain object reads its
            // rectangle parent's world position.
            r->SyncSelf();
        }
        // Goes down through objects without a RectTransform too, since rectangles below them still
        // hang on one further up.
        SyncChildrenOf(c);
    }
}

void RectTransform::SyncTransform()
{
    SyncSelf();
    SyncChildrenOf(gameObject());
}

} // namespace engine::ui
