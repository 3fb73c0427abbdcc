#pragma once

// Builds the shop screen in code: its canvas (which carries the ShopManager and survives every
// scene load with it), a camera, the top bar with the coin and ticket counts, the category
// buttons ("CategorySelectedBtn0".."2") and one horizontally scrolling strip per category, and
// the package card template. The shop starts closed. The cards themselves are built by
// ShopManager::InitializedShopManager; they are named "SelectedPackageBtn<category>_<index>".

#include "game/content/ShopData.h"

#include <vector>

namespace engine
{
class Scene;
}

namespace jetwash
{

class ShopManager;

ShopManager& BuildShop(engine::Scene& _scene, std::vector<ShopCategories> _categories);

} // namespace jetwash
