#pragma once

// Finding scene objects by name and pressing buttons the way a player or a script can: only a
// button that is shown and interactable is pressed. Looks in the active scene, then in the
// objects kept across loads.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <string>

namespace testing_support
{

inline engine::GameObject* FindNamed(engine::World& _world, const std::string& _name)
{
    for (engine::Scene* scene : {&_world.scenes().activeScene(), &_world.scenes().persistentScene()})
    {
        for (engine::GameObject* object : scene->AllObjects())
        {
            if (object->name() == _name && !object->IsDestroying())
            {
                return object;
            }
        }
    }
    return nullptr;
}

inline bool ShowsNamed(engine::World& _world, const std::string& _name)
{
    engine::GameObject* object = FindNamed(_world, _name);
    return object && object->activeInHierarchy();
}

inline bool PressNamed(engine::World& _world, const std::string& _name)
{
    engine::GameObject* object = FindNamed(_world, _name);
    engine::ui::Button* button =
        object && object->activeInHierarchy() ? object->GetComponent<engine::ui::Button>() : nullptr;
    if (!button || !button->IsInteractable())
    {
        return false;
    }
    button->onClick.Invoke();
    return true;
}

} // namespace testing_support
