#pragma once

// Showing and hiding objects through their handles. An empty handle (a designer reference left empty, a
// widget a test scene does not build) is skipped. Constant time.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine
{

inline void SetShown(const Handle<GameObject>& _object, bool _shown)
{
    if (_object)
    {
        _object->SetActive(_shown);
    }
}

// The object a component sits on.
template <class Component> void SetShown(const Handle<Component>& _component, bool _shown)
{
    if (_component)
    {
        _component->gameObject().SetActive(_shown);
    }
}

} // namespace engine
