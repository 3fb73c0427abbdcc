#pragma once

// The shop's designer records: its categories, each a strip of packages that grant coins or
// tickets for one watched rewarded video. Loaded from shop.json (ShopCatalogueLoader.h).

#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace jetwash
{

// One category button, panel and strip per value.
enum class ShopCategoryEnum : int
{
    all = 0,
    cash = 1,
    gem = 2
};
constexpr int kShopCategoryCount = 3;

struct ShopPackage
{
    std::string pkgHeadingName;
    int iapPkgCoinsQuantity = 0; // negative: a ticket package
    int iapPkgTicketsQuantity = 0;
    // The card keeps the template's own texts and pictures (a hand-made card).
    bool isMultipleReward = false;
    engine::Handle<engine::GameObject> iapUIBtnReference; // the card, set by the shop

    bool isTicketPackage() const { return iapPkgCoinsQuantity < 0; }
};

struct ShopCategories
{
    ShopCategoryEnum storeCategoryEnum = ShopCategoryEnum::all;
    std::vector<ShopPackage> shopPackages;
};

} // namespace jetwash
