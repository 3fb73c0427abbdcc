#pragma once

// The managers' singleton rule: the first one becomes `instance`, a later copy (a reloaded
// scene brings one) destroys its own scene object. Call from Awake:
//
//     void Awake() override
//     {
//         if (!ClaimSingleton(instance, *this)) return;
//         ...
//     }

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifecycle.h"
#include "engine/scene/World.h"

namespace engine
{

template <class T> bool ClaimSingleton(Handle<T>& _instance, T& _self, bool _keepAcrossLoads = true)
{
    if (_instance && _instance.get() != &_self)
    {
        Destroy(_self.gameObject());
        return false;
    }
    _instance = Handle<T>(&_self);
    if (_keepAcrossLoads)
    {
        World::Current()->scenes().DontDestroyOnLoad(_self.gameObject());
    }
    return true;
}

} // namespace engine
