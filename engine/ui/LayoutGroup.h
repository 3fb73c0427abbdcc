#pragma once

// Stacks the active children of its object in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup, top to bottom) inside the padding, with spacing between them.
// Children keep their own sizes unless childControlWidth/Height is set, in which case they
// get their preferred size (LayoutElement, else their content, else 0),
// plus a share of the left-over space along the stacking axis when childForceExpand is set
// or they are flexible; across it, a controlled child fills the inner width (height) when
// force-expanded or flexible. childAlignment places the stack (and each child across it)
// when there is room to spare. The group re-anchors its children to its top-left corner.
// Canvases lay out every frame; SetLayout() does it at once. Cost: linear in the children.

#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine::ui
{

struct RectOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour, public ILayoutSource
{
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout();
    // Padding plus the children (and the spacing between them) along the axis.
    float PreferredSize(Axis _axis) const override;

protected:
    explicit LayoutGroup(Axis _stackAxis) : stackAxis(_stackAxis) {}

private:
    std::vector<RectTransform*> LayoutChildren() const;
    float ChildSize(RectTransform& _child, Axis _axis) const;

    Axis stackAxis;
};

class VerticalLayoutGroup : public LayoutGroup
{
public:
    VerticalLayoutGroup() : LayoutGroup(Axis::Vertical) {}
};

class HorizontalLayoutGroup : public LayoutGroup
{
public:
    HorizontalLayoutGroup() : LayoutGroup(Axis::Horizontal) {}
};

} // namespace engine::ui
