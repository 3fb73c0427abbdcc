#pragma once

// Builds the gun inventory's object for the menu scene: the controller on a root kept across
// loads, its canvas (top bar with coins and tickets, the gun list on the left, the shown gun's
// details on the right, leaving the middle to the 3D gun and the bottom to the main menu's
// bar), the locked, confirmation and response panels, the update-gun hint panel, and the
// podium with its camera. Laid out for a phone held in landscape (1920 x 1080 reference,
// scaled by height so 16:9 to 20:9 all fit). Every button is named after its handler's button
// ("SelectBtn", "GunBtn3", "TryGunBtn", ...). The canvas starts disabled and the stage hidden;
// the gun list and models come later, from InitializeGunInventoryUI.

#include "game/core/GunData.h"

#include <vector>

namespace engine
{
class Scene;
}

namespace jetwash
{

class GunInventoryController;

// Above the menu's screens, below the overlay (CommonUI) and the adverts.
inline constexpr int kGunInventorySortingOrder = 20;

// _guns sizes the row of skin buttons (as many as the gun with the most skins has, up to 8).
GunInventoryController& BuildGunInventory(engine::Scene& _scene, const std::vector<GunData>& _guns);

} // namespace jetwash
