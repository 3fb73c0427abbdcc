/*
 * Computes sizes and positions for stacked children and for objects that fit their content.
 * Rebuild runs two passes over the active tree: fitters go from the leaves up because a parent's
 * wanted size can depend on its children's sizes, then groups go from the root down because a
 * group divides the size its own parent may just have set. A group also reports a wanted size
 * through PreferredSize, which fitters and outer groups read with SourcePreferred. Both passes
 * write to a RectTransform only when a value differs.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
int Index(Axis _axis)
{
    return static_cast<int>(_axis);
}

Axis Other(Axis _axis)
{
    return _axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal;
}

// The content's own opinion, or a negative number.
float SourcePreferred(const GameObject& _object, Axis _axis)
{
    float best = -1.0f;
    for (const auto& c : _object.components())
    {
        if (!detail::KindOf(*c).layoutSource || !c->enabled())
        {
            continue;
        }
        if (const ILayoutSource* source = detail::AsLayoutSource(*c))
        {
            // With several sources on one object the largest wish wins, and a negative one loses
            // to a real size.
            best = std::max(best, source->PreferredSize(_axis));
        }
    }
    return best;
}

float Flexible(const RectTransform& _child, Axis _axis)
{
    const LayoutElement* e = detail::FindLayoutElement(_child.gameObject());
    return e && e->enabled() ? std::max(0.0f, e->flexible(_axis)) : 0.0f;
}

float Preferred(const RectTransform& _child, Axis _axis)
{
    const LayoutElement* e = detail::FindLayoutElement(_child.gameObject());
    // A disabled LayoutElement counts as absent. With preferred unset, content 80 and minimum 100
    // the result is 100.
    const float minimum = e && e->enabled() ? e->min(_axis) : -1.0f;
    float value = e && e->enabled() ? e->preferred(_axis) : -1.0f;
    if (value < 0.0f)
    {
        value = SourcePreferred(_child.gameObject(), _axis);
    }
    // Nothing to go by: nothing, not the size the last layout gave it, or a group would keep
    // whatever share it once handed out and never shrink it again.
    return std::max({value, minimum, 0.0f});
}
} // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const
{
    std::vector<RectTransform*> result;
    const GameObject& self = gameObject();
    for (int i = 0; i < self.childCount(); ++i)
    {
        GameObject& c = *self.child(i);
        if (!c.activeSelf())
        {
            continue;
        }
        RectTransform* r = detail::FindRect(c);
        const LayoutElement* e = detail::FindLayoutElement(c);
        if (r && !(e && e->enabled() && e->ignoreLayout))
        {
            result.push_back(r);
        }
    }
    if (reverseArrangement)
    {
        std::reverse(result.begin(), result.end());
    }
    return result;
}

float LayoutGroup::ChildSize(RectTransform& _child, Axis _axis) const
{
    const bool controlled = _axis == Axis::Horizontal ? childControlWidth : childControlHeight;
    // An uncontrolled child counts with the size it has now, so a fitter on it must have run
    // first.
    return controlled ? Preferred(_child, _axis) : _child.size()[Index(_axis)];
}

float LayoutGroup::PreferredSize(Axis _axis) const
{
    const std::vector<RectTransform*> children = LayoutChildren();
    const float pad = _axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
    float content = 0.0f;
    for (RectTransform* c : children)
    {
        const float s = ChildSize(*c, _axis);
        // Sizes add up along the stack; across it the largest child decides. Three children of 40
        // with spacing 10 and padding 5 at both ends give 120 + 20 + 10 = 150 along the stack.
        content = _axis == stackAxis ? content + s : std::max(content, s);
    }
    if (_axis == stackAxis && children.size() > 1)
    {
        content += spacing * static_cast<float>(children.size() - 1);
    }
    return pad + content;
}

void LayoutGroup::SetLayout()
{
    RectTransform* self = GetComponent<RectTransform>();
    if (!self)
    {
        return;
    }
    const std::vector<RectTransform*> children = LayoutChildren();
    // Returning here also keeps n - 1 below from wrapping round, as n is unsigned.
    if (children.empty())
    {
        return;
    }
    const Axis main = stackAxis;
    const Axis cross = Other(main);
    const int m = Index(main);
    const int x = Index(cross);
    const Vector2 inner = self->size() - Vector2(padding.horizontal(), padding.vertical());
    const bool controlMain = main == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expandMain = main == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool controlCross = cross == Axis::Horizontal ? childControlWidth : childControlHeight;
    const bool expandCross = cross == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
    const std::size_t n = children.size();

    std::vector<float> sizes(n);
    float total = spacing * static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i)
    {
        sizes[i] = ChildSize(*children[i], main);
        total += sizes[i];
    }
    // Negative when the children don't fit: they keep their sizes and run past the far padding,
    // since nothing below shrinks them.
    float extra = inner[m] - total;
    float slotExtra = 0.0f;
    if (extra > 0.0f)
    {
        if (controlMain)
        {
            float weightSum = 0.0f;
            std::vector<float> weights(n);
            for (std::size_t i = 0; i < n; ++i)
            {
                const float flex = Flexible(*children[i], main);
                // Force-expand gives each child a weight of at least 1. With 200 to spare and
                // weights 1 and 3, the children gain 50 and 150.
                weights[i] = expandMain ? std::max(1.0f, flex) : flex;
                weightSum += weights[i];
            }
            if (weightSum > 0.0f)
            {
                for (std::size_t i = 0; i < n; ++i)
                {
                    sizes[i] += extra * weights[i] / weightSum;
                }
                extra = 0.0f;
            }
        }
        else if (expandMain)
        {
            // The sizes must stay as they are here, so each child gets a longer slot and
            // mainFactor places it inside: 60 spare over 3 children adds 20 to each slot.
            slotExtra = extra / static_cast<float>(n);
            extra = 0.0f;
        }
    }
    // Along the stack: horizontal factors run left to right, vertical ones top to bottom.
    const float mainFactor =
        main == Axis::Horizontal ? HorizontalFactor(childAlignment) : VerticalFactorFromTop(childAlignment);
    const float crossFactor =
        cross == Axis::Horizontal ? HorizontalFactor(childAlignment) : VerticalFactorFromTop(childAlignment);
    const float mainStart = main == Axis::Horizontal ? padding.left : padding.top;
    const float crossStart = cross == Axis::Horizontal ? padding.left : padding.top;

    float cursor = mainStart + std::max(0.0f, extra) * mainFactor;
    for (std::size_t i = 0; i < n; ++i)
    {
        RectTransform& c = *children[i];
        const float slot = sizes[i] + slotExtra;
        const float mainPos = cursor + (slot - sizes[i]) * mainFactor;
        cursor += slot + spacing;

        float crossSize = c.size()[x];
        if (controlCross)
        {
            // A controlled child that isn't stretched gets its preferred size even when that
            // exceeds the inner size; crossFactor then decides on which side it sticks out.
            crossSize = expandCross || Flexible(c, cross) > 0.0f ? inner[x] : Preferred(c, cross);
        }
        const float crossPos = crossStart + (inner[x] - crossSize) * crossFactor;

        Vector2 topLeft(0.0f); // offset from the group's top-left corner, y measured downwards
        Vector2 size(0.0f);
        topLeft[m] = mainPos;
        topLeft[x] = crossPos;
        size[m] = sizes[i];
        size[x] = crossSize;

        const Vector2 pivot = c.pivot();
        const Vector2 anchor(0.0f, 1.0f);
        // Both anchors sit at the group's top-left corner, so sizeDelta is the size itself and y
        // gets more negative downwards. Example: top-left (10, 5), size (100, 40) and pivot (0.5,
        // 0.5) give (60, -25).
        const Vector2 position(topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y));
        // Set goes through the child's whole subtree again, so an unchanged child is left alone in
        // the per-frame pass.
        if (c.anchorMin() != anchor || c.anchorMax() != anchor || c.sizeDelta() != size ||
            c.anchoredPosition() != position)
        {
            c.Set(anchor, anchor, pivot, position, size);
        }
    }
}

void ContentSizeFitter::SetLayout()
{
    RectTransform* self = GetComponent<RectTransform>();
    if (!self)
    {
        return;
    }
    for (Axis axis : {Axis::Horizontal, Axis::Vertical})
    {
        const FitMode mode = axis == Axis::Horizontal ? horizontalFit : verticalFit;
        if (mode != FitMode::PreferredSize)
        {
            continue;
        }
        const float preferred = SourcePreferred(gameObject(), axis);
        // A negative answer means no source had an opinion, and the current size is kept.
        if (preferred >= 0.0f && self->size()[Index(axis)] != preferred)
        {
            self->SetSizeWithCurrentAnchors(axis, preferred);
        }
    }
}

namespace
{
void FitBottomUp(GameObject& _object)
{
    if (!_object.activeSelf())
    {
        return;
    }
    for (int i = 0; i < _object.childCount(); ++i)
    {
        // Children first: a group on this object adds up the sizes of uncontrolled children, which
        // their fitters must have settled.
        FitBottomUp(*_object.child(i));
    }
    if (ContentSizeFitter* fitter = detail::FindFitter(_object); fitter && fitter->enabled())
    {
        fitter->SetLayout();
    }
}

void GroupsTopDown(GameObject& _object)
{
    if (!_object.activeSelf())
    {
        return;
    }
    for (const auto& c : _object.components())
    {
        if (detail::KindOf(*c).layoutGroup && c->enabled())
        {
            // Runs before the descent, so nested groups divide the size given here. It can also
            // override what a fitter set in the first pass, when this group controls the child's
            // size.
            detail::AsLayoutGroup(*c)->SetLayout();
        }
    }
    for (int i = 0; i < _object.childCount(); ++i)
    {
        GroupsTopDown(*_object.child(i));
    }
}
} // namespace

void LayoutRebuilder::Rebuild(GameObject& _root)
{
    FitBottomUp(_root);
    GroupsTopDown(_root);
}

} // namespace engine::ui
