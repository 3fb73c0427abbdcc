#include "game/gameplay/HudTemplate.h"

// Skeleton: the template comes with the HUD.

namespace jetwash
{

engine::Prefab MakeHudPrefab(const std::vector<GunData>& /*_guns*/, const HudOptions& /*_options*/)
{
    return {};
}

} // namespace jetwash
