#pragma once

// The layout rectangle of a UI object, kept beside its Transform (add it to every object of a
// canvas). Its placement is relative to the parent's rectangle:
//   anchors  = where the corners of this rectangle hang on the parent (0..1 of its size);
//   size     = parent size x (anchorMax - anchorMin) + sizeDelta;
//   pivot    = the point of this rectangle (0..1 of its size) that anchoredPosition places,
//              measured from the anchors' reference point (anchors lerped by the pivot).
// Units are canvas units; the canvas scale turns them into drawable pixels. The object's
// Transform is kept in step: its local position is the pivot's offset from the parent's
// pivot, so its world position is the pivot in screen pixels (origin bottom-left) and
// Transform scale (press feedback) scales the drawn rectangle about the pivot.
// Every setter re-places this object and its descendants at once; canvases re-place their
// whole tree each frame as well (screen size changes, reparenting). Cost: queries walk up the
// parent chain (a few levels); setters also walk the subtree.

#include "engine/core/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine::ui
{

class Canvas;

enum class Axis
{
    Horizontal = 0,
    Vertical = 1
};

class RectTransform : public Behaviour
{
public:
    Vector2 anchorMin() const { return minAnchor; }
    Vector2 anchorMax() const { return maxAnchor; }
    Vector2 pivot() const { return pivotPoint; }
    Vector2 anchoredPosition() const { return anchored; }
    Vector2 sizeDelta() const { return delta; }

    void SetAnchors(Vector2 _min, Vector2 _max);
    void SetPivot(Vector2 _pivot);
    void SetAnchoredPosition(Vector2 _position);
    void SetSizeDelta(Vector2 _size);
    // Sets sizeDelta so that the rectangle's size along the axis becomes _size.
    void SetSizeWithCurrentAnchors(Axis _axis, float _size);
    // Anchors, pivot, position and size in one go (one re-placement).
    void Set(Vector2 _anchorMin, Vector2 _anchorMax, Vector2 _pivot, Vector2 _anchoredPosition,
             Vector2 _sizeDelta);

    // In this object's own canvas units, relative to the pivot (x, y = bottom-left corner).
    UiRect rect() const;
    Vector2 size() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right (z = 0).
    void GetWorldCorners(Vector3 _corners[4]) const;
    // The corners' bounding box in screen pixels.
    UiRect screenRect() const;

    // The nearest RectTransform among the ancestors, or nullptr.
    RectTransform* parentRect() const;
    // The canvas this object is drawn by (the outermost canvas above or on it), or nullptr.
    Canvas* rootCanvas() const;

    // Writes the Transform's local position (and of every descendant) from the layout values.
    void SyncTransform();

    void Awake() override { SyncTransform(); }
    void OnEnable() override { SyncTransform(); }

private:
    friend class Canvas;

    Vector2 PivotInParent() const;
    void SyncSelf();
    static void SyncChildrenOf(GameObject& _object);

    Vector2 minAnchor{0.5f, 0.5f};
    Vector2 maxAnchor{0.5f, 0.5f};
    Vector2 pivotPoint{0.5f, 0.5f};
    Vector2 anchored{0.0f, 0.0f};
    Vector2 delta{100.0f, 100.0f};
    bool drivenByCanvas = false; // a root canvas places its own Transform
};

} // namespace engine::ui
