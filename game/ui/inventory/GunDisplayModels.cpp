/*
 * Builds gun models from a name and hands out their materials from a cache. MakeGunDisplayPrefab
 * only wraps a recipe; when that runs, it dresses the shape for the name with a body material from
 * GunDisplayMaterial and three fixed materials shared by all models.
 */
#include "game/ui/inventory/GunDisplayModels.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/gameplay/GunBuilder.h"
#include "game/gameplay/PlayerTemplate.h"
#include "game/ui/inventory/GunSprites.h"

#include <map>

namespace jetwash
{

namespace
{

std::shared_ptr<engine::Material> Plain(const engine::Color& _color, float _gloss, const std::string& _name)
{
    auto material = std::make_shared<engine::Material>();
    material->name = _name;
    material->SetColor(_color);
    material->SetFloat("_Glossiness", _gloss);
    return material;
}

const std::shared_ptr<engine::Material>& Steel()
{
    static const auto steel = Plain({0.70f, 0.73f, 0.78f, 1.0f}, 0.7f, "gun_steel");
    return steel;
}

const std::shared_ptr<engine::Material>& Rubber()
{
    static const auto rubber = Plain({0.13f, 0.14f, 0.17f, 1.0f}, 0.15f, "gun_rubber");
    return rubber;
}

const std::shared_ptr<engine::Material>& Trigger()
{
    static const auto trigger = Plain({0.85f, 0.22f, 0.10f, 1.0f}, 0.5f, "gun_trigger");
    return trigger;
}

} // namespace

engine::Prefab MakeGunDisplayPrefab(const std::string& _uiGunPrefab)
{
    // The name is copied into the builder, since the caller's string may be gone when it runs.
    return engine::Prefab(
        _uiGunPrefab,
        [name = _uiGunPrefab](engine::GameObject& _root)
        {
            // The body starts in the first skin's colour family.
            const GunLook look{GunDisplayMaterial(name), Steel(), Rubber(), Trigger(), true};
            BuildGunParts(_root, GunShapeFor(name), look, GunPose::OnPodium);
        });
}

std::shared_ptr<engine::Material> GunDisplayMaterial(const std::string& _skinMaterial)
{
    static std::map<std::string, std::shared_ptr<engine::Material>> materials;
    // operator[] adds an empty entry for a new name, and the reference fills it in place, so each
    // name is made only once.
    auto& material = materials[_skinMaterial];
    if (!material)
    {
        material = MakeGunSkinMaterial(_skinMaterial);
    }
    // A name without a gun skin comes back empty and gets the plain colour instead.
    if (!material)
    {
        material = Plain(SkinColor(_skinMaterial), 0.55f, _skinMaterial);
    }
    return material;
}

} // namespace jetwash
