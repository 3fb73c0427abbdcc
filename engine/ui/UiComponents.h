#pragma once

// Internal to the UI: what each component is to the UI, worked out once per component type.
// The UI walks every object's components several times a frame (layout, drawing, hits), and
// dynamic_cast is the slow part of that; a cached answer per type turns each test into a
// pointer comparison. Main thread only.

#include "engine/core/Behaviour.h"

namespace engine::ui
{
class Canvas;
class CanvasDrawable;
class ContentSizeFitter;
class Graphic;
class ILayoutSource;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class RectTransform;
} // namespace engine::ui

namespace engine::ui::detail
{

struct ComponentKind
{
    bool rect = false;
    bool canvas = false;
    bool mask = false;
    bool graphic = false;
    bool drawable = false;
    bool layoutGroup = false;
    bool layoutSource = false;
    bool layoutElement = false;
    bool fitter = false;
};

ComponentKind KindOf(const Behaviour& _component);

// The first component of the kind on the object, or nullptr.
RectTransform* FindRect(const GameObject& _object);
Canvas* FindCanvas(const GameObject& _object);
RectMask2D* FindMask(const GameObject& _object);
LayoutElement* FindLayoutElement(const GameObject& _object);
ContentSizeFitter* FindFitter(const GameObject& _object);

// The component as that kind; only for components whose kind says so.
CanvasDrawable* AsDrawable(Behaviour& _component);
Graphic* AsGraphic(Behaviour& _component);
LayoutGroup* AsLayoutGroup(Behaviour& _component);
const ILayoutSource* AsLayoutSource(const Behaviour& _component);

} // namespace engine::ui::detail
