#pragma once

// Sizes a layout group reads from its children. ILayoutSource is what content can say about
// its own size (a text, a nested layout group); LayoutElement overrides it per object. A
// negative value means "not set".

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

class ILayoutSource
{
public:
    virtual ~ILayoutSource() = default;
    // Canvas units the content would like along the axis; negative = no opinion.
    virtual float PreferredSize(Axis _axis) const = 0;
};

class LayoutElement : public Behaviour
{
public:
    bool ignoreLayout = false; // the groups above leave this object where it is
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f; // share of left-over space when the group controls sizes
    float flexibleHeight = -1.0f;

    float min(Axis _axis) const { return _axis == Axis::Horizontal ? minWidth : minHeight; }
    float preferred(Axis _axis) const { return _axis == Axis::Horizontal ? preferredWidth : preferredHeight; }
    float flexible(Axis _axis) const { return _axis == Axis::Horizontal ? flexibleWidth : flexibleHeight; }
};

} // namespace engine::ui
