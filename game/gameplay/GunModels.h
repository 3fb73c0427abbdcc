#pragma once

// The washer gun models the player holds: each built from its catalogue gun's shape
// (GunShapes, shared with the inventory's podium) in the in-hand pose. The body is the part
// that takes the skin. Cost: a few small meshes per gun.

#include "engine/core/Math.h"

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

// Where a gun's water leaves and which way, in the camera holder's space (the nozzle object's
// place and +Z as BuildGunModel puts them, before any nozzle roll), worked out without building.
struct NozzlePose
{
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
};
// The nozzle of the gun whose water leaves nearest the player's eye: what every player can reach.
NozzlePose ShortestGunNozzle();

} // namespace jetwash
