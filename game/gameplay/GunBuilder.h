#pragma once

// Builds a washer gun's parts from its shape (GunShapes) under a root object, in one of two
// poses: in the player's hands (the gun's own frame, the root placed and aimed by the caller)
// or on the inventory's podium (lying along +X about the root, scaled up). The part
// called "Body" takes the skin. Cost: about a dozen small meshes a gun.

#include "engine/core/Math.h"
#include "game/gameplay/GunShapes.h"

#include <memory>

namespace engine
{
class GameObject;
class Material;
} // namespace engine

namespace jetwash
{

struct GunLook
{
    std::shared_ptr<engine::Material> body; // until a skin is put on
    std::shared_ptr<engine::Material> metal;
    std::shared_ptr<engine::Material> rubber;
    std::shared_ptr<engine::Material> accent; // the trigger
    bool castShadows = true;
};

enum class GunPose
{
    InHand,  // the gun's own frame
    OnPodium // along +X about the root, larger than life (the smaller the gun, the more)
};

struct GunParts
{
    engine::GameObject* body = nullptr;
    engine::Vector3 nozzle{0.0f}; // where the water leaves, in the root's frame, facing +Z in hand
};

// Adds the parts of _shape under _root (each a direct child with a renderer) in _pose.
// How far a shape's tip reaches past its lance, and where its water leaves in the gun's own frame
// in hand (the nozzle BuildGunParts gives, without building anything).
float TipReach(const GunShape& _shape);
engine::Vector3 NozzleInGunFrame(const GunShape& _shape);

GunParts BuildGunParts(engine::GameObject& _root, const GunShape& _shape, const GunLook& _look,
                       GunPose _pose);

} // namespace jetwash
