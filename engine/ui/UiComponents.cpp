/*
 * Answers what a component is to the UI by running the dynamic_casts once per concrete type and
 * remembering the flags. KindOf owns that list, and the Find functions and AsDrawable consult it.
 * Once a flag is known, a plain static_cast is enough for types derived from Behaviour.
 */
#include "engine/ui/UiComponents.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace engine::ui::detail
{

namespace
{
// Flags are independent and include base classes, so one type can set several: Text is both
// graphic and layoutSource. A new flag needs its own line here, or it stays false for every type.
ComponentKind Classify(const Behaviour& _c)
{
    ComponentKind k;
    k.rect = dynamic_cast<const RectTransform*>(&_c) != nullptr;
    k.canvas = dynamic_cast<const Canvas*>(&_c) != nullptr;
    k.mask = dynamic_cast<const RectMask2D*>(&_c) != nullptr;
    k.graphic = dynamic_cast<const Graphic*>(&_c) != nullptr;
    k.drawable = dynamic_cast<const CanvasDrawable*>(&_c) != nullptr;
    k.layoutGroup = dynamic_cast<const LayoutGroup*>(&_c) != nullptr;
    k.layoutSource = dynamic_cast<const ILayoutSource*>(&_c) != nullptr;
    k.layoutElement = dynamic_cast<const LayoutElement*>(&_c) != nullptr;
    k.fitter = dynamic_cast<const ContentSizeFitter*>(&_c) != nullptr;
    return k;
}

// The flag must belong to T, as the static_cast below checks nothing itself.
template <class T> T* FindKind(const GameObject& _object, bool ComponentKind::*_flag)
{
    for (const auto& c : _object.components())
    {
        if (KindOf(*c).*_flag)
        {
            return static_cast<T*>(c.get());
        }
    }
    return nullptr;
}
} // namespace

ComponentKind KindOf(const Behaviour& _component)
{
    // A game has a few dozen component types; a short list searched by address is enough.
    static std::vector<std::pair<const std::type_info*, ComponentKind>> known;
    // typeid on a reference to a polymorphic object gives its concrete type, not Behaviour.
    const std::type_info* type = &typeid(_component);
    for (const auto& [t, kind] : known)
    {
        if (t == type)
        {
            return kind;
        }
    }
    // One instance can answer for its whole type because Classify looks only at the type. The
    // result is returned by value, so later growth of the list cannot leave a caller with a
    // dangling reference.
    known.emplace_back(type, Classify(_component));
    return known.back().second;
}

RectTransform* FindRect(const GameObject& _object)
{
    return FindKind<RectTransform>(_object, &ComponentKind::rect);
}

Canvas* FindCanvas(const GameObject& _object)
{
    return FindKind<Canvas>(_object, &ComponentKind::canvas);
}

RectMask2D* FindMask(const GameObject& _object)
{
    return FindKind<RectMask2D>(_object, &ComponentKind::mask);
}

LayoutElement* FindLayoutElement(const GameObject& _object)
{
    return FindKind<LayoutElement>(_object, &ComponentKind::layoutElement);
}

ContentSizeFitter* FindFitter(const GameObject& _object)
{
    return FindKind<ContentSizeFitter>(_object, &ComponentKind::fitter);
}

CanvasDrawable* AsDrawable(Behaviour& _component)
{
    // Graphics are Behaviours first, so they need no run-time cast.
    return KindOf(_component).graphic ? static_cast<Graphic*>(&_component)
                                      : dynamic_cast<CanvasDrawable*>(&_component);
}

Graphic* AsGraphic(Behaviour& _component)
{
    return static_cast<Graphic*>(&_component);
}

LayoutGroup* AsLayoutGroup(Behaviour& _component)
{
    return static_cast<LayoutGroup*>(&_component);
}

const ILayoutSource* AsLayoutSource(const Behaviour& _component)
{
    // ILayoutSource is a separate base beside Behaviour, as in Text, so a static_cast cannot get
    // there; the result is null for other components.
    return dynamic_cast<const ILayoutSource*>(&_component);
}

} // namespace engine::ui::detail
