#pragma once

// Showing and hiding a screen's objects through their handles, for every screen of the game and
// the gameplay objects they drive. An empty handle (a designer reference left empty, a widget a
// test scene does not build) is skipped. Constant time.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace jetwash::kit
{

inline void SetShown(const engine::Handle<engine::GameObject>& _object, bool _shown)
{
    if (_object)
    {
        _object->SetActive(_shown);
    }
}

// The object a component sits on.
template <class Component> void SetShown(const engine::Handle<Component>& _component, bool _shown)
{
    if (_component)
    {
        _component->gameObject().SetActive(_shown);
    }
}

} // namespace jetwash::kit
