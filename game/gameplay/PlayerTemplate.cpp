#include "game/gameplay/PlayerTemplate.h"

#include "engine/render/Material.h"

// Skeleton: the template comes with the level scenes.

namespace jetwash
{

std::shared_ptr<engine::Material> MakeGunSkinMaterial(const std::string& /*_skinMaterial*/)
{
    return nullptr;
}

engine::Prefab MakePlayerPrefab(const std::vector<GunData>& /*_guns*/)
{
    return {};
}

} // namespace jetwash
