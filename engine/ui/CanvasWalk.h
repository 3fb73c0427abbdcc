#pragma once

// Internal to the UI: visits a canvas's visible objects in drawing order (parents first,
// siblings in order), with the clip that the masks above each object give. Skips inactive
// objects and disabled nested canvases.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace engine::ui::detail
{

struct WalkClip
{
    UiRect rect;
    bool clipped = false;
};

template <class Fn> void WalkCanvasTree(GameObject& _object, WalkClip _clip, Fn& _visit, bool _isRoot)
{
    if (!_object.activeSelf())
    {
        return;
    }
    if (!_isRoot)
    {
        if (const Canvas* nested = FindCanvas(_object); nested && !nested->enabled())
        {
            return;
        }
    }
    if (const RectMask2D* mask = FindMask(_object); mask && mask->enabled())
    {
        if (const RectTransform* r = FindRect(_object))
        {
            const UiRect own = r->screenRect();
            _clip.rect = _clip.clipped ? UiRect::Intersect(_clip.rect, own) : own;
            _clip.clipped = true;
        }
    }
    _visit(_object, _clip);
    for (int i = 0; i < _object.childCount(); ++i)
    {
        WalkCanvasTree(*_object.child(i), _clip, _visit, false);
    }
}

} // namespace engine::ui::detail
