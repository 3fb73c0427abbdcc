#pragma once

// The washer gun models the player holds, one shape per catalogue gun (body, grip and trigger,
// hose, lance and nozzle tip, and a gun's own extras), built from the engine's primitives. The
// body is the part that takes the skin. Cost: a few small meshes per gun.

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

// Adds gun _index's model under _holder (the camera holder), aimed so its jet crosses the
// middle of the view a few metres ahead. Guns past the designed shapes reuse them in turn.
GunModel BuildGunModel(engine::GameObject& _holder, int _index, const std::string& _name);

// Where gun _index's water leaves and which way, in the camera holder's space (the nozzle
// object's place and +Z as BuildGunModel puts them, before any nozzle roll).
struct NozzlePose
{
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
};
NozzlePose GunNozzle(int _index);

// How many distinct shapes there are.
int GunShapeCount();

} // namespace jetwash
