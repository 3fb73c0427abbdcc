#pragma once

// The inventory's 3D gun models, made from primitives until the guns get their art: each
// display-model name of the catalogue (GunData::uiGunPrefab) built from the same shape as the
// gun in the player's hands (GunShapes), in the podium's pose: lying along +X with its grip
// down, its middle on the root. The root carries no renderer; its child "Body" has the renderer
// a skin dresses. Skin materials come from the player's gun skins where those exist, else a
// plain material in the skin's colour. Materials are cached by name and shared by the models.
// Main thread only.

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
