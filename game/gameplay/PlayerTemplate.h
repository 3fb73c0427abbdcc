#pragma once

// The player template of every level: a capsule body with the first-person controller,
// PlayerGuns, character controller and capsule collider on its root, the camera holder (main
// camera, audio listener) as its first child, and in the holder's hands one model per
// catalogue gun, each with its water particle object (colliding, reporting strikes, hidden).
// The template's instances start hidden; the level controller shows the player.

#include "engine/scene/Prefab.h"
#include "game/core/GunData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Material;
}

namespace jetwash
{

// The standing body: its capsule, and the head's height above the feet.
inline constexpr float kPlayerStandingRadius = 0.2f;
inline constexpr float kPlayerBodyHeight = 1.8f;
inline constexpr float kPlayerEyeHeight = 1.6f;

// The material of a gun skin by its catalogue name; an unknown name gets a plain grey one.
std::shared_ptr<engine::Material> MakeGunSkinMaterial(const std::string& _skinMaterial);

engine::Prefab MakePlayerPrefab(const std::vector<GunData>& _guns);

} // namespace jetwash
