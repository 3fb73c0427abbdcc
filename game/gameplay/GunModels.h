#pragma once

// The washer gun models the player holds: each built from its catalogue gun's shape
// (GunShapes, shared with the inventory's podium) in the in-hand pose. The body is the part
// that takes the skin. Cost: a few small meshes per gun.

#include <string>

namespace engine
{
class GameObject;
}

namespace jetwash
{

struct GunModel
{
    engine::GameObject* gun = nullptr;    // the model's root, hidden
    engine::GameObject* body = nullptr;   // takes the skin's material
    engine::GameObject* nozzle = nullptr; // at the tip, facing along the jet; empty of components
};

// Adds the model of the gun whose display model is _uiGunPrefab under _holder (the camera
// holder), named _name, aimed so its jet crosses the middle of the view a few metres ahead.
GunModel BuildGunModel(engine::GameObject& _holder, const std::string& _uiGunPrefab,
                       const std::string& _name);

} // namespace jetwash
