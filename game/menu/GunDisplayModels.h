#pragma once

// The inventory's 3D gun models, made from primitives until the guns get their art: one recipe
// per display-model name of the catalogue (GunData::uiGunPrefab), each gun its own shape
// (body, barrel, nozzle, grip, tank), lying along +X with its grip down. The root carries no
// renderer; its child "Body" has the renderer a skin dresses. Skin materials come from the
// player's gun skins where those exist, else a plain material in the skin's colour.
// Meshes and materials are cached by name and shared by the models. Main thread only.

#include "engine/scene/Prefab.h"

#include <memory>
#include <string>

namespace engine
{
class Material;
}

namespace jetwash
{

// An unknown name still makes a gun, shaped after the name.
engine::Prefab MakeGunDisplayPrefab(const std::string& _uiGunPrefab);

// The material of a skin by its catalogue name (GunSkin::skinMaterial); never null.
std::shared_ptr<engine::Material> GunDisplayMaterial(const std::string& _skinMaterial);

} // namespace jetwash
